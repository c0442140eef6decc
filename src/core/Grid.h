#pragma once
// A two-dimensional grid indexed [x, y]: x the column from the left, y the row from the top.
#include <algorithm>
#include <vector>

template <class T>
class Grid {
public:
    Grid() = default;
    Grid(int sizeX, int sizeY, T fill = T{})
        : sizeX_(sizeX), sizeY_(sizeY), cells_(static_cast<std::size_t>(sizeX * sizeY), fill) {}

    int SizeX() const { return sizeX_; }
    int SizeY() const { return sizeY_; }
    bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < sizeX_ && y < sizeY_; }

    T& operator()(int x, int y) { return cells_[Index(x, y)]; }
    const T& operator()(int x, int y) const { return cells_[Index(x, y)]; }

    // A cell by its place in row order (y * SizeX() + x).
    T& AtIndex(std::size_t index) { return cells_[index]; }
    const T& AtIndex(std::size_t index) const { return cells_[index]; }

    // Row y's cells, left to right.
    const T* Row(int y) const { return cells_.data() + Index(0, y); }

    void Fill(T value) { cells_.assign(cells_.size(), value); }
    // Rows first..last (inclusive) only.
    void FillRows(int first, int last, T value) {
        std::fill(cells_.begin() + static_cast<std::ptrdiff_t>(Index(0, first)),
                  cells_.begin() + static_cast<std::ptrdiff_t>(Index(0, last + 1)), value);
    }
    bool operator==(const Grid& other) const = default;

private:
    std::size_t Index(int x, int y) const { return static_cast<std::size_t>(y * sizeX_ + x); }

    int sizeX_ = 0;
    int sizeY_ = 0;
    std::vector<T> cells_;
};
