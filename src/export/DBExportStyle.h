#pragma once

#include "export/Graphics.h"

namespace velmar {

enum TSMEStyle {
    esNormal,
    esPriceList,
    esMSMoney,
    esBrick,
    esDesert,
    esEggplant,
    esLilac,
    esMaple,
    esMarine,
    esRose,
    esSpruce,
    esWheat
};

// Alternating row colours. Choosing another style loads its two colours; they may then be edited one by one.
class TDBExportStyle {
public:
    TSMEStyle Style() const { return style_; }
    void SetStyle(TSMEStyle style);

    TColor OddColor = 0;
    TColor EvenColor = 0;

    // The colour of a row: unchanged with esNormal, else OddColor for odd rows and EvenColor for even ones.
    void GetStyleColor(int row, TColor& color) const;

private:
    TSMEStyle style_ = esNormal;
};

} // namespace velmar
