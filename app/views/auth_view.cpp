/*
 * Builds a centred title and one button that puts the engine into demonstration mode, and keeps no
 * state of its own.
 */
#include "views/auth_view.h"

#include "services/qel_engine.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace qel {

// Interim screen until the full sign-in form lands: it offers the demonstration only.
AuthScreen::AuthScreen(QelEngine& engine, QWidget* parent) : EngineView(engine, parent) {
    setObjectName(QStringLiteral("authScreen"));
    auto* layout = new QVBoxLayout(this);
    // This stretch and the one at the end share the spare height equally, which keeps the title
    // and the button in the middle.
    layout->addStretch();
    auto* title = new QLabel(QStringLiteral("Corvane QEL"), this);
    QFont font = title->font();
    font.setPointSize(font.pointSize() * 2);
    font.setBold(true);
    title->setFont(font);
    layout->addWidget(title, 0, Qt::AlignHCenter);
    auto* demo = new QPushButton(QStringLiteral("Explore Interactive Demo (Dubai DXB Telemetry)"), this);
    demo->setObjectName(QStringLiteral("demoButton"));
    // The constructor's parameter hides the engine() method, so the call needs the explicit this.
    connect(demo, &QPushButton::clicked, this, [this] { this->engine().enterDemoMode(); });
    layout->addWidget(demo, 0, Qt::AlignHCenter);
    layout->addStretch();
}

} // namespace qel
