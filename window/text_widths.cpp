#include "text_widths.h"

TextWidths::Measured TextWidths::measure(const QFont &font, const QString &text)
{
    FontWidths &entry = entryFor(font);
    auto found = entry.widths.constFind(text);
    if (found == entry.widths.constEnd())
        found = entry.widths.insert(text, entry.metrics.horizontalAdvance(text));
    return {found.key(), found.value()};
}

QFontMetrics TextWidths::metrics(const QFont &font)
{
    return entryFor(font).metrics;
}

TextWidths::FontWidths &TextWidths::entryFor(const QFont &font)
{
    for (FontWidths &entry : fonts)
        if (entry.font == font)
            return entry;
    fonts.push_back({font, QFontMetrics(font), {}});
    return fonts.back();
}
