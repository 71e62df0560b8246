#pragma once

#include <QLabel>

// A one-line label that never widens its window: a text longer than the label is cut in
// the middle, so that a path keeps its start and its last folder, and shows whole as the
// tooltip.
class TElidedLabel : public QLabel
{
    Q_OBJECT
public:
    explicit TElidedLabel(QWidget *parent = nullptr);

    // The text as painted: cut to the label's width.
    QString shownText() const;

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QRect textRect() const;
};
