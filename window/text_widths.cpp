#include "text_widths.h"

TextWidths::Measured TextWidths::measure(const QFont &font, const QString &text)
{
    FontWidths &entry = entryFor(font);
    auto found = entry.widths.constFind(text);
    if (found == entry.widths.constEnd())
        found = entry.widths.insert(text, entry.metrics.horizontalAdvance(text));
    return {found.key(), found.value(), entry.height, entry.ascent};
}

TextWidths::FontWidths &TextWidths::entryFor(const QFont &font)
{
    for (FontWidths &entry : fonts)
        if (entry.font == font)
            return entry;
    const QFontMetrics metrics(font);
    fonts.push_back({font, metrics, metrics.height(), metrics.ascent(), {}});
    return fonts.back();
}
