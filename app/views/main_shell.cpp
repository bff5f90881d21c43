/*
 * Shows the airport and the engine's record counts as one block of text, with a button that logs
 * out. The constructor builds the widgets once and ends with refresh(), which writes the whole
 * text anew from the engine's lists.
 */
#include "views/main_shell.h"

#include "services/qel_engine.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace qel {

// Interim shell until the navigation shell lands: it shows what the engine holds.
MainShell::MainShell(QelEngine& engine, QWidget* parent) : EngineView(engine, parent) {
    setObjectName(QStringLiteral("mainShell"));
    auto* layout = new QVBoxLayout(this);
    _summary = new QLabel(this);
    _summary->setObjectName(QStringLiteral("shellSummary"));
    // The airport name is data, so plain text keeps anything in it that looks like markup from
    // being rendered.
    _summary->setTextFormat(Qt::PlainText);
    layout->addWidget(_summary);
    auto* signOut = new QPushButton(QStringLiteral("Exit Demo / Sign In"), this);
    // The constructor's parameter engine hides the accessor of the same name, hence this->.
    connect(signOut, &QPushButton::clicked, this, [this] { this->engine().logout(); });
    layout->addWidget(signOut, 0, Qt::AlignLeft);
    layout->addStretch();
    refresh();
}

void MainShell::refresh() {
    const QelEngine& e = engine();
    // The first arg() fills %1 to %3 together and each later one the lowest marker left, so the
    // calls must follow the numbering: flights.size() lands in %4.
    _summary->setText(QStringLiteral("%1 (%2 / %3)\n\nFlights: %4\nStands: %5\nGates: %6\nCheck-in desks: %7\n"
                                     "Baggage belts: %8\nTurnarounds: %9\nIncidents: %10\nInvoices: %11\n"
                                     "Bags: %12\nFBO movements: %13\nRamp tasks: %14\nUsers: %15")
                          .arg(e.airport.name, e.airport.iataCode, e.airport.icaoCode)
                          .arg(e.flights.size())
                          .arg(e.stands.size())
                          .arg(e.gates.size())
                          .arg(e.counters.size())
                          .arg(e.carousels.size())
                          .arg(e.turnarounds.size())
                          .arg(e.incidents.size())
                          .arg(e.invoices.size())
                          .arg(e.bags.size())
                          .arg(e.fboMovements.size())
                          .arg(e.rampTasks.size())
                          .arg(e.airportUsers.size()));
}

} // namespace qel
