#pragma once

namespace velmar {

// A rectangle of a diagram in the coordinates its datasource windows stand in. One without width or height
// covers nothing.
struct TacDiagramRect {
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;

    int Right() const { return Left + Width; }
    int Bottom() const { return Top + Height; }
    bool Empty() const { return Width <= 0 || Height <= 0; }
    // Whether the two share a point; rectangles that only touch do not.
    bool Overlaps(const TacDiagramRect& other) const {
        return !Empty() && !other.Empty() && Left < other.Right() && other.Left < Right() && Top < other.Bottom() &&
               other.Top < Bottom();
    }
};

} // namespace velmar
