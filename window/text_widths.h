#pragma once

#include <vector>

#include <QFont>
#include <QFontMetrics>
#include <QHash>
#include <QString>

// Widths of texts on one line, remembered by font and text. Measuring shapes
// the text, which is what start-up would spend its time on; a combination
// view has tens of thousands of count labels but only a few distinct counts.
class TextWidths {
public:
    struct Measured {
        QString text; // a copy sharing the remembered one's characters
        int width;
        int height; // of the font's line
        int ascent;
    };

    Measured measure(const QFont &font, const QString &text);

    // Rows built again from the same files measure the same texts: while
    // `earlier`'s widths are kept, a text it measured is not shaped again.
    // Only the texts measured since are remembered once it is let go.
    void remember(TextWidths &&earlier);
    void forgetEarlier();

private:
    struct FontWidths {
        QFont font;
        QFontMetrics metrics;
        int height;
        int ascent;
        QHash<QString, int> widths;
    };
    FontWidths &entryFor(const QFont &font);

    std::vector<FontWidths> fonts; // few: a linear search is fastest
    std::vector<FontWidths> earlierFonts;
};
