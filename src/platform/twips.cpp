/*
 * Converts twips to pixels and back through a scale measured from the application font and kept
 * until that font changes.
 */
#include "platform/twips.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <algorithm>

namespace qm::ui {

double fontScale()
{
    static QString key;
    static double scale = 1.0;
    // Font metrics need a GUI application; without one, sizes stay unscaled.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return 1.0;
    const QFont font = QGuiApplication::font();
    if (font.key() != key) {
        key = font.key();
        // Averaged over the letters, as dialog units are.
        static const QString letters = QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ");
        const double average = QFontMetricsF(font).horizontalAdvance(letters) / letters.size();
        scale = std::clamp(average / DesignCharWidth, 1.0, 4.0);
    }
    return scale;
}

int twipsToPixels(int twips)
{
    // Cuts the fraction while pixelsToTwips() rounds: at scale 1, 100 twips give 6 pixels, and
    // those give back 90.
    return static_cast<int>(twips * fontScale() / TwipsPerPixel);
}

int pixelsToTwips(int pixels)
{
    return qRound(pixels * TwipsPerPixel / fontScale());
}

int textWidth(const QFont& font, const QString& text)
{
    return QFontMetrics(font).horizontalAdvance(text) + 12;
}

} // namespace qm::ui
