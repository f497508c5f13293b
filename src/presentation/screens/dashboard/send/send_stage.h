#pragma once

#include <QObject>
#include <QString>

// Where a send stands. SendViewModel holds one stage and changes it only along
// the moves allowed here; the dialogs on show follow from the stage alone.
namespace SendFlow {
Q_NAMESPACE

enum class Stage {
    form,           // the Send dialog alone
    quoting,        // "Continue" waits for the quote to open the summary with
    summary,        // the summary of a quote, which "Confirm" may send
    passcode,       // the two-step passcode of a confirmed quote
    sending,        // the send is on its way
    result,         // the send was taken; its quote is spent
    outcomeUnknown, // the send got no readable answer: the coins may have gone
};
Q_ENUM_NS(Stage)

// Whether the flow may move from one stage to the other. Leaving the flow (the
// Send dialog closing) is no move: it starts the next flow at the form.
bool allows(Stage from, Stage to);
QString name(Stage stage);

// The dialogs a stage shows over the Send dialog.
bool showsSummary(Stage stage);
bool showsPasscode(Stage stage);
bool showsProgress(Stage stage);
bool showsResult(Stage stage);
// Quotes are asked and taken only while the figures shown may still change.
bool takesQuotes(Stage stage);
} // namespace SendFlow
