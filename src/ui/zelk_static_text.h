#pragma once

#include <QLabel>

// A label that fits its caption: wide enough for the text plus a margin on the sides of twice its new
// height, as high as the text plus 4 pixels. It never gets narrower, and when anchored to the right
// edge of its window it keeps its right edge where it was. The whole caption always shows.
class TZelkStaticText : public QLabel {
public:
    // The caption given at design time; the label fits it when Event_Open runs, once its owner has
    // placed it.
    explicit TZelkStaticText(const QString& caption, QWidget* parent = nullptr);

    void Event_Open();
    void SetCaption(const QString& caption);

    bool AnchoredRight() const { return anchoredRight_; }
    void SetAnchoredRight(bool anchored) { anchoredRight_ = anchored; }

private:
    QString designCaption_;
    bool anchoredRight_ = false;
};
