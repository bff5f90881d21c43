#pragma once

#include "views/engine_view.h"

class QLabel;

namespace qel {

// Stands in for a screen that is not built yet: its title and a short note.
class PlaceholderView : public EngineView {
    Q_OBJECT

public:
    PlaceholderView(int screenIndex, QelEngine& engine, QWidget* parent = nullptr);
    void refresh() override;

    // The screen's title in the engine's language.
    static QString screenTitle(int screenIndex, const QString& languageCode);

private:
    int _screenIndex;
    QLabel* _title;
};

} // namespace qel
