#include "views/screen_factory.h"

#include "views/placeholder_view.h"

namespace qel {

EngineView* createScreen(int index, QelEngine& engine, QWidget* parent) {
    switch (index) {
    default:
        return new PlaceholderView(index, engine, parent);
    }
}

} // namespace qel
