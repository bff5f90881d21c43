/*
 * Assembles the service and binds each path to its handler. Sign-in and registration go to m_auth;
 * the other paths all go through m_data.serve and differ only in the tables and JSON keys captured
 * for them. The handlers capture this, so the service must stay at its address for as long as the
 * router can still be called.
 */
#include "api/backend_service.h"

namespace qel::backend {

namespace {

// A null result is a valid outcome: DataEndpoints then builds its answers on the calling thread
// with m_records.
std::unique_ptr<ListReaders> listReaders(int threads, ListReaders::OpenDatabase openDatabase) {
    if (threads <= 0 || !openDatabase)
        return nullptr;
    return std::make_unique<ListReaders>(threads, std::move(openDatabase));
}

} // namespace

// Members are constructed in the order the header declares them, so whatever is passed to a later
// member, such as m_accounts and m_clock to m_sessions, must be declared before it.
BackendService::BackendService(Database& db, const ServiceSettings& settings,
                               ListReaders::OpenDatabase openListDatabase)
    : m_clock(settings.clock), m_accounts(db), m_records(db), m_hasher(settings.hashStrength),
      m_workers(settings.hashWorkers), m_throttle(settings.signInThrottle),
      m_sessions(m_accounts, m_clock, settings.tokenTtlSeconds),
      m_auth(db, m_accounts, m_sessions, m_hasher, m_workers, m_throttle, m_clock, settings.registrationOpen),
      m_data(m_records, m_sessions, listReaders(settings.listThreads, std::move(openListDatabase))),
      m_router(settings.basePath) {
    using List = DataEndpoints::ListKey;
    // The keys move into the handler and live as long as the route, since serve takes them by
    // reference at each request.
    auto lists = [this](std::vector<List> keys) {
        return [this, keys = std::move(keys)](const HttpRequest& request, const HttpRequestContext&,
                                              const HttpRespond& respond) {
            m_data.serve(request, respond, keys);
        };
    };

    m_router.addDeferred("POST", "/auth/login.php",
                         [this](const HttpRequest& request, const HttpRequestContext& context,
                                const HttpRespond& respond) { m_auth.login(request, context, respond); });
    m_router.addDeferred(
        "POST", "/auth/register.php",
        [this](const HttpRequest& request, const HttpRequestContext& context, const HttpRespond& respond) {
            m_auth.registerAirport(request, context, respond);
        });
    m_router.addDeferred("GET", "/aodb/flights.php", lists({{"flights", &tables::flights(), true}}));
    // Four lists in one answer; the first table, stands, also identifies this answer when
    // DataEndpoints remembers sizes.
    m_router.addDeferred("GET", "/rms/resources.php",
                         lists({{"stands", &tables::stands()},
                                {"gates", &tables::gates()},
                                {"counters", &tables::counters()},
                                {"carousels", &tables::carousels()}}));
    m_router.addDeferred("GET", "/billing/invoices.php", lists({{"invoices", &tables::invoices()}}));
    m_router.addDeferred("GET", "/brs/bags.php", lists({{"bags", &tables::bags()}}));
    m_router.addDeferred("GET", "/fbo/movements.php", lists({{"movements", &tables::fboMovements()}}));
    m_router.addDeferred("GET", "/ramp/dispatch.php", lists({{"tasks", &tables::rampTasks()}}));
}

} // namespace qel::backend
