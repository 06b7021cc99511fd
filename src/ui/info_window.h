#pragma once

#include <QWidget>

class QTextEdit;

// The information window: the running report of the workflow.
class WInfos : public QWidget {
    Q_OBJECT

public:
    static WInfos& Instance();
    static bool Exists();

    QTextEdit* EFText = nullptr;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    WInfos();
    void ApplyCaptions();
};
