#pragma once
// A two-dimensional grid indexed [x, y]: x the column from the left, y the row from the top.
#include <vector>

template <class T>
class Grid {
public:
    Grid() = default;
    Grid(int sizeX, int sizeY, T fill = T{})
        : sizeX_(sizeX), sizeY_(sizeY), cells_(static_cast<std::size_t>(sizeX * sizeY), fill) {}

    int SizeX() const { return sizeX_; }
    int SizeY() const { return sizeY_; }
    bool Exists() const { return !cells_.empty(); }
    bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < sizeX_ && y < sizeY_; }

    T& operator()(int x, int y) { return cells_[Index(x, y)]; }
    const T& operator()(int x, int y) const { return cells_[Index(x, y)]; }

    void Fill(T value) { cells_.assign(cells_.size(), value); }
    bool operator==(const Grid& other) const = default;

private:
    std::size_t Index(int x, int y) const { return static_cast<std::size_t>(y * sizeX_ + x); }

    int sizeX_ = 0;
    int sizeY_ = 0;
    std::vector<T> cells_;
};
