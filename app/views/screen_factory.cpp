/*
 * Maps a screen index to a new view: 0 to 2 have their own class, and any other index, negative
 * ones included, gets a PlaceholderView.
 */
#include "views/screen_factory.h"

#include "views/aocc_view.h"
#include "views/aodb_view.h"
#include "views/placeholder_view.h"
#include "views/rms_view.h"

namespace qel {

EngineView* createScreen(int index, QelEngine& engine, QWidget* parent) {
    switch (index) {
    case 0:
        return new AoccView(engine, parent);
    case 1:
        return new AodbView(engine, parent);
    case 2:
        return new RmsView(engine, parent);
    default:
        return new PlaceholderView(index, engine, parent);
    }
}

} // namespace qel
