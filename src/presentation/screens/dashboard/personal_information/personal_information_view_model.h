#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// One opening of personal information: the user name of the held session as it
// was when the dialog opened, and the way on to changing it. Never registered in
// the service locator; each dialog makes its own.
class PersonalInformationViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // The user name followed by ".korvalent"; empty when the session has none,
    // so that the field shows its hint instead of a bare suffix.
    Q_PROPERTY(QString usernameController READ usernameController CONSTANT)
    // The avatar's character: the user name's first, in capitals.
    Q_PROPERTY(QString initial READ initial CONSTANT)
    // 544 logical pixels on a desktop-sized window, 450 otherwise.
    Q_PROPERTY(qreal cardWidth READ cardWidth NOTIFY cardWidthChanged)
public:
    explicit PersonalInformationViewModel(QObject *parent = nullptr);

    static QString usernameText(const QString &userName);
    static qreal cardWidthFor(qreal windowWidth);

    QString usernameController() const { return m_usernameController; }
    QString initial() const { return m_initial; }
    qreal cardWidth() const;

    // "Change": closes this dialog, then opens the user-name claim in update mode.
    Q_INVOKABLE int change(int dialogHandle);

signals:
    void cardWidthChanged();

private:
    QString m_usernameController;
    QString m_initial;
};
