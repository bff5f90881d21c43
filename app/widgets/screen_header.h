#pragma once

// The top of a screen: the title (24px bold) with optional badges after it, a subtitle under
// it that wraps, and actions at the trailing edge that move under the titles when both do
// not fit on one line (a WrapRow). Badges after the title move under it the same way.
//
//   auto* header = new ScreenHeader(this);
//   header->addTitleBadge(new Badge(...));
//   header->addAction(makeButton(...));
//   header->setTitle(t("nav_acdm"));        // on every refresh
//   header->setSubtitle(QStringLiteral("..."));
//   header->setSubtitleDot(QColor::fromRgba(AppTheme::kGreen));   // a status light before it

#include <QString>
#include <QWidget>

class QColor;
class QHBoxLayout;
class QLabel;

namespace qel {

class SubtitleDot;
class WrapRow;

class ScreenHeader : public QWidget {
    Q_OBJECT

public:
    explicit ScreenHeader(QWidget* parent = nullptr);

    void setTitle(const QString& title);
    void setSubtitle(const QString& subtitle);
    // A small dot in `color` at the start of the subtitle's first line; an invalid colour
    // removes it.
    void setSubtitleDot(const QColor& color);
    void addTitleBadge(QWidget* badge);
    void addAction(QWidget* action);

    QLabel* titleLabel() const { return _title; }
    QLabel* subtitleLabel() const { return _subtitle; }
    // True while the actions sit under the titles.
    bool actionsWrapped() const;

private:
    QLabel* _title;
    QLabel* _subtitle;
    SubtitleDot* _dot;
    QWidget* _badges;
    QHBoxLayout* _badgeLayout;
    WrapRow* _titleRow;
    QWidget* _actions;
    QHBoxLayout* _actionLayout;
    WrapRow* _row;
};

} // namespace qel
