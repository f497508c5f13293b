/*
 * Encodes the send flow's allowed stage moves and the dialogs each stage shows, as plain functions
 * of the stage. The stage names come from Qt's meta-object data for the enum.
 */
#include "presentation/screens/dashboard/send/send_stage.h"

#include <QMetaEnum>

namespace SendFlow {

bool allows(Stage from, Stage to)
{
    switch (from) {
    case Stage::form:
        return to == Stage::quoting || to == Stage::summary;
    case Stage::quoting:
        return to == Stage::form || to == Stage::summary;
    case Stage::summary:
        // The summary may go straight to sending when no passcode is asked.
        return to == Stage::form || to == Stage::passcode || to == Stage::sending;
    case Stage::passcode:
        return to == Stage::summary || to == Stage::sending;
    case Stage::sending:
        // A refused send is priced afresh on the summary it came from.
        return to == Stage::summary || to == Stage::result || to == Stage::outcomeUnknown;
    case Stage::result:
        // result is final: the flow leaves it only by starting over at the form.
        return false;
    case Stage::outcomeUnknown:
        return to == Stage::form;
    }
    return false;
}

QString name(Stage stage)
{
    return QString::fromLatin1(QMetaEnum::fromType<Stage>().valueToKey(int(stage)));
}

bool showsSummary(Stage stage)
{
    // Every stage from the summary on keeps the summary up beneath its own dialog.
    return stage != Stage::form && stage != Stage::quoting;
}

bool showsPasscode(Stage stage)
{
    return stage == Stage::passcode;
}

bool showsProgress(Stage stage)
{
    return stage == Stage::sending;
}

bool showsResult(Stage stage)
{
    return stage == Stage::result;
}

bool takesQuotes(Stage stage)
{
    return stage == Stage::form || stage == Stage::quoting || stage == Stage::summary;
}

} // namespace SendFlow
