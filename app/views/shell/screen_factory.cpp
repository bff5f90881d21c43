/*
 * Turns a screen index into a newly built view, with one concrete class for each index from 0 to
 * 9. Nothing is cached here, so asking twice for the same index yields two separate views.
 */
#include "views/shell/screen_factory.h"

#include "views/acdm/acdm_view.h"
#include "views/aocc/aocc_view.h"
#include "views/aodb/aodb_view.h"
#include "views/billing/billing_view.h"
#include "views/brs/brs_view.h"
#include "views/fbo/fbo_view.h"
#include "views/fids/fids_view.h"
#include "views/ramp/ramp_view.h"
#include "views/rms/rms_view.h"
#include "views/settings/settings_view.h"

namespace qel {

// The numbers must stay in step with kNavEntries in the sidebar and with
// PlaceholderView::screenTitle(): 6 is the BRS screen in all three.
EngineView* createScreen(int index, QelEngine& engine, QWidget* parent) {
    switch (index) {
    case 0:
        return new AoccView(engine, parent);
    case 1:
        return new AodbView(engine, parent);
    case 2:
        return new RmsView(engine, parent);
    case 3:
        return new FidsView(engine, parent);
    case 4:
        return new AcdmView(engine, parent);
    case 5:
        return new BillingView(engine, parent);
    case 6:
        return new BrsView(engine, parent);
    case 7:
        return new FboView(engine, parent);
    case 8:
        return new RampView(engine, parent);
    case 9:
        return new SettingsView(engine, parent);
    default: // not a screen: the shell selects only indexes below roles::kScreenCount
        return nullptr;
    }
}

} // namespace qel
