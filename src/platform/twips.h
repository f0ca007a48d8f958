#pragma once
#include <QFont>
#include <QString>

namespace qm::ui {

// 1440 twips to the inch, 15 to the pixel at 96 dpi, in the font the
// windows were laid out for. Text is drawn in the application's font, which
// is wider, so sizes grow with it: by the ratio of its average character
// width to the design font's (never below 1).
constexpr int TwipsPerPixel = 15;
// Average character width of the design font, in pixels.
constexpr double DesignCharWidth = 5.75;
double fontScale();
int twipsToPixels(int twips);
int pixelsToTwips(int pixels);
// Room a text needs in a control drawn in this font, with the control's
// usual margins.
int textWidth(const QFont& font, const QString& text);

} // namespace qm::ui
