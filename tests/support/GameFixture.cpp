#include "support/GameFixture.h"

#include "core/CellCode.h"
#include "core/Global.h"
#include "flow/MainMenu.h"
#include "platform/Engine.h"

namespace {

constexpr std::uint64_t kSeed = 7;

int CodeOf(char symbol) {
    if (symbol >= '1' && symbol <= '9') return symbol - '0';
    if (symbol >= 'A' && symbol <= 'I') return 11 + (symbol - 'A');
    return cell::kEmpty;
}

char SymbolOf(int code) {
    if (cell::IsEmpty(code)) return '.';
    if (cell::IsFalling(code)) return static_cast<char>('0' + code);
    if (cell::IsStatic(code)) return static_cast<char>('A' + (code - 11));
    return '?';
}

}  // namespace

void PrintTo(const CellPos& cell, std::ostream* out) { *out << "(" << cell.x << ", " << cell.y << ")"; }

const GameContent& SharedGameContent() {
    static const std::unique_ptr<GameContent> content = LoadGameContent();
    return *content;
}

void GameFixture::SetUp() {
    session_ = std::make_unique<GameSession>(platform::EngineServices{}, kSeed, SharedGameContent());
}

void GameFixture::TearDown() {
    session_.reset();
    Global::Reset();  // the tiles went with the scene
}

void GameFixture::StartGame() {
    platform::SceneObject* canvas = Engine().GetScene().Find("Canvas_WorldSpace");
    ASSERT_NE(canvas, nullptr);
    canvas->GetComponent<MainMenu>()->Button_NewGame();
}

void GameFixture::ClearField() { Global::field.Fill(cell::kEmpty); }

void GameFixture::SetRows(int firstRow, const std::vector<std::string>& rows) {
    ClearField();
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const int y = firstRow + static_cast<int>(r);
        ASSERT_EQ(static_cast<int>(rows[r].size()), Global::sizeX) << "row " << y;
        for (int x = 0; x < Global::sizeX; ++x) Global::field(x, y) = CodeOf(rows[r][static_cast<std::size_t>(x)]);
    }
}

void GameFixture::SetBottomRows(const std::vector<std::string>& rows) {
    SetRows(Global::sizeY - static_cast<int>(rows.size()), rows);
}

std::vector<std::string> GameFixture::Rows(int firstRow, int count) const {
    std::vector<std::string> rows;
    for (int y = firstRow; y < firstRow + count; ++y) {
        std::string row;
        for (int x = 0; x < Global::sizeX; ++x) row += SymbolOf(Global::field(x, y));
        rows.push_back(row);
    }
    return rows;
}

std::vector<std::string> GameFixture::BottomRows(int count) const { return Rows(Global::sizeY - count, count); }

void GameFixture::Place(int code, const std::vector<CellPos>& cells) {
    for (const CellPos& cell : cells) Global::field(cell.x, cell.y) = code;
}

std::vector<CellPos> GameFixture::FallingCells() const {
    std::vector<CellPos> cells;
    for (int y = 0; y < Global::sizeY; ++y) {
        for (int x = 0; x < Global::sizeX; ++x) {
            if (cell::IsFalling(Global::field(x, y))) cells.push_back({x, y});
        }
    }
    return cells;
}

bool GameFixture::BufferFieldIsEmpty() const {
    for (int y = 0; y < Global::sizeY; ++y) {
        for (int x = 0; x < Global::sizeX; ++x) {
            if (Global::bufferField(x, y) != cell::kEmpty) return false;
        }
    }
    return true;
}

void GameFixture::RunFrames(int count, float deltaTime) {
    for (int i = 0; i < count; ++i) Engine().RunFrame(deltaTime);
}

void GameFixture::BeginInputFrame(float deltaTime) {
    Engine().Keys().BeginFrame();
    Engine().Clock().deltaTime = deltaTime;
}

void GameFixture::KeyDown(platform::Key key) { Engine().Keys().QueueDown(key); }

void GameFixture::KeyUp(platform::Key key) { Engine().Keys().QueueUp(key); }
