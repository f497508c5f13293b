#pragma once

#include "presentation/common_widgets/pin_field_controller.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>
#include <nlohmann/json.hpp>

class Repository;

// The settings' creation of a passcode for a profile that has none (the lock
// screen's page of the same purpose has a class of its own). One instance lives
// in the service locator; the dialog puts a new entry in each time it opens.
class UpdateBiometricsViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Taken from the service locator through PasscodeDialogState.")
public:
    explicit UpdateBiometricsViewModel(Repository *repository, QObject *parent = nullptr);
    ~UpdateBiometricsViewModel() override;

    static QUrl dialogSource();
    static int openPasscodeUpdate();

    void setPasscodeController(PinFieldController *controller) { m_passcodeController = controller; }
    PinFieldController *passcodeController() const { return m_passcodeController; }

    // Stores the six digits in the profile under the loading dialog; on success
    // closes the dialog and writes the credentials record.
    void updatePasscode(int dialogHandle, const QString &passcode);
    static QString saveCredentials(const nlohmann::ordered_json &record);

signals:
    // For tests: an update's answer was handled.
    void updateAnswered();

private:
    Repository *m_repository;
    QPointer<PinFieldController> m_passcodeController;
    int m_loading = 0;
};
