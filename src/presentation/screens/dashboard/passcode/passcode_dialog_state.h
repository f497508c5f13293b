#pragma once

#include "presentation/enums/current_passcode_type_enum.h"

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QString>
#include <QtQml/qqmlregistration.h>

class PasscodeViewModel;
class PinFieldController;
class UpdateBiometricsViewModel;

// One opening of a passcode dialog of the settings: its new, empty entry (six
// digits only; anything else is refused with the field's error look), its texts
// and its way to the registered view model.
class PasscodeDialogState : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(Step step READ step WRITE setStep NOTIFY stepChanged)
    Q_PROPERTY(CurrentPasscodeTypeEnum::CurrentPasscodeType type READ type WRITE setType NOTIFY stepChanged)
    Q_PROPERTY(int dialogHandle READ dialogHandle WRITE setDialogHandle NOTIFY dialogHandleChanged)
    Q_PROPERTY(PinFieldController *passcode READ passcode CONSTANT)
    Q_PROPERTY(QString title READ title NOTIFY stepChanged)
    Q_PROPERTY(QString prompt READ prompt NOTIFY stepChanged)
    // The message line, shown only while its cell holds true.
    Q_PROPERTY(bool hasMessageLine READ hasMessageLine NOTIFY stepChanged)
    Q_PROPERTY(bool messageShown READ messageShown NOTIFY messageShownChanged)
    // The filled cells turn red while the current passcode was wrong.
    Q_PROPERTY(bool wrong READ wrong NOTIFY messageShownChanged)
public:
    enum Step { CurrentPasscode, NewPasscode, ConfirmNewPasscode, PasscodeUpdate };
    Q_ENUM(Step)

    explicit PasscodeDialogState(QObject *parent = nullptr);
    ~PasscodeDialogState() override;

    Step step() const { return m_step; }
    void setStep(Step step);
    CurrentPasscodeType type() const { return m_type; }
    void setType(CurrentPasscodeType type);
    int dialogHandle() const { return m_dialogHandle; }
    void setDialogHandle(int handle);
    PinFieldController *passcode() const { return m_passcode; }
    QString title() const;
    QString prompt() const;
    bool hasMessageLine() const { return m_step == CurrentPasscode || m_step == ConfirmNewPasscode; }
    bool messageShown() const;
    bool wrong() const;

    // A tap on the passcode field.
    Q_INVOKABLE void tapped();
    // "Cancel": closes the dialog; nothing is sent.
    Q_INVOKABLE void cancel();

    void classBegin() override {}
    void componentComplete() override;

signals:
    void stepChanged();
    void dialogHandleChanged();
    void messageShownChanged();

private:
    void completed(const QString &code);

    Step m_step = CurrentPasscode;
    CurrentPasscodeType m_type = CurrentPasscodeType::passcode;
    int m_dialogHandle = 0;
    PinFieldController *m_passcode;
    QPointer<PasscodeViewModel> m_passcodeViewModel;
    QPointer<UpdateBiometricsViewModel> m_updateBiometricsViewModel;
    bool m_started = false;
};
