#pragma once

#include "utilities/ui_clock.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// The logic of the six-cell PIN entry: the text (cut to six characters), the
// state of each cell, the completion report 300 ms after the sixth character,
// the error animation channel (shake, clear) and the paste confirmation.
class PinFieldController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(int length READ length CONSTANT)
    // Set by the view from its input's active focus.
    Q_PROPERTY(bool focused READ isFocused WRITE setFocused NOTIFY cellsChanged)
    // One CellState per cell, in reading order.
    Q_PROPERTY(QVariantList cellStates READ cellStates NOTIFY cellsChanged)
    // The character in each cell, empty for an empty cell.
    Q_PROPERTY(QStringList cellCharacters READ cellCharacters NOTIFY textChanged)
    // Set by a shake; every cell's border turns red until the text changes or a clear.
    Q_PROPERTY(bool errorShown READ isErrorShown NOTIFY errorShownChanged)
    // The code the paste confirmation offers; empty while it is closed.
    Q_PROPERTY(QString pasteCode READ pasteCode NOTIFY pasteCodeChanged)
    Q_PROPERTY(int shakeDuration READ shakeDuration CONSTANT)
    Q_PROPERTY(int cellAnimationDuration READ cellAnimationDuration CONSTANT)
public:
    enum CellState { Empty, Filled, Next };
    Q_ENUM(CellState)

    static constexpr int codeLength = 6;
    static constexpr int completionDelayMs = 300;

    explicit PinFieldController(QObject *parent = nullptr);
    ~PinFieldController() override;

    void setClock(UiClock *clock);

    QString text() const { return m_text; }
    // A longer text (pasted or set by the screen) is cut to its first six characters.
    void setText(const QString &text);
    int length() const { return codeLength; }
    // While not accepting, the field takes no character: what is typed is dropped,
    // and the view is given the text back as it was. Emptying it still works.
    void setAccepting(bool accepting) { m_accepting = accepting; }
    bool isAccepting() const { return m_accepting; }
    bool isFocused() const { return m_focused; }
    void setFocused(bool focused);
    QVariantList cellStates() const;
    QStringList cellCharacters() const;
    bool isErrorShown() const { return m_errorShown; }
    QString pasteCode() const { return m_pasteCode; }
    int shakeDuration() const { return 500; }
    int cellAnimationDuration() const { return 300; }

    static CellState cellState(int index, int filled, bool focused);

    // The error animation channel.
    Q_INVOKABLE void shake();
    Q_INVOKABLE void clearError();
    // Empties the field, drops the error and any completion still to come.
    Q_INVOKABLE void reset();
    // The field takes the keyboard back: a complete entry was refused (a
    // confirmation that does not match the first entry, its characters staying to
    // be corrected) or a wrong one was emptied. The sixth character gave the focus
    // up, and without it Backspace and new digits would go nowhere until a click.
    void takeKeyboardBack();

    // A long press: opens the paste confirmation when the clipboard holds text.
    Q_INVOKABLE bool requestPaste();
    // The code offered for a clipboard text: its first six characters once trimmed.
    static QString pasteCandidate(const QString &clipboardText);
    Q_INVOKABLE void confirmPaste();
    Q_INVOKABLE void cancelPaste();

signals:
    void textChanged();
    // Every change of the text, with the text so far.
    void changed(const QString &text);
    // Once per reaching six characters, 300 ms after it, with those characters.
    void completed(const QString &code);
    // The sixth character is in: the view drops the keyboard focus.
    void focusReleaseRequested();
    // The view gives its input the keyboard focus.
    void focusRequested();
    void shakeRequested();
    void cellsChanged();
    void errorShownChanged();
    void pasteCodeChanged();

private:
    void setErrorShown(bool shown);
    void cancelCompletion();

    UiClock *m_clock;
    QString m_text;
    bool m_focused = false;
    bool m_accepting = true;
    bool m_errorShown = false;
    QString m_pasteCode;
    UiClock::Token m_completion = 0;
};
