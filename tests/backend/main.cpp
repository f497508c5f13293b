/*
 * Runs BackendDouble as a standalone server. It reads the port, the fixed word of the project
 * token and an optional log file from the command line, starts listening and prints the ready
 * accounts. Then it enters the Qt event loop. Every line the double emits through logLine goes to
 * standard output and, when --log was given, is also appended to that file.
 */
#include "backend_double.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QTextStream>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("korvalent-backend"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Stand-in for the Korvalent wallet backend on 127.0.0.1."));
    parser.addHelpOption();
    const QCommandLineOption portOption(QStringLiteral("port"), QStringLiteral("Port to listen on (default 8787)."),
                                        QStringLiteral("N"), QStringLiteral("8787"));
    const QCommandLineOption wordOption(QStringLiteral("word"),
                                        QStringLiteral("Fixed word of the \"project\" token (default korvalent)."),
                                        QStringLiteral("TEXT"), QStringLiteral("korvalent"));
    const QCommandLineOption logOption(QStringLiteral("log"), QStringLiteral("Also write the log to this file."),
                                       QStringLiteral("FILE"));
    parser.addOptions({portOption, wordOption, logOption});
    // process() ends the program itself on --help or on an unknown option, so the checks below
    // only ever see parsed values.
    parser.process(app);

    bool portOk = false;
    // toUInt accepts only an unsigned number, so text such as abc leaves portOk false. A value
    // like 70000 converts but fails the range check. Both cases exit with status 2.
    const uint port = parser.value(portOption).toUInt(&portOk);
    if (!portOk || port > 65535) {
        std::fprintf(stderr, "korvalent-backend: invalid port %s\n", qPrintable(parser.value(portOption)));
        return 2;
    }

    // Left unopened when --log is absent; the lambda below tests isOpen() for every line, so
    // stdout logging works either way.
    QFile logFile;
    if (parser.isSet(logOption)) {
        logFile.setFileName(parser.value(logOption));
        if (!logFile.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text)) {
            std::fprintf(stderr, "korvalent-backend: cannot open %s\n", qPrintable(logFile.fileName()));
            return 2;
        }
    }

    // The double, the stream and the file all outlive exec(), which the lambda's reference
    // captures depend on.
    BackendDouble backend(nullptr, parser.value(wordOption));
    QTextStream out(stdout);
    auto log = [&](const QString &line) {
        out << line << Qt::endl;
        if (logFile.isOpen()) {
            // Flushed after each line, so the file shows every request line as soon as it is
            // written.
            logFile.write(line.toUtf8() + '\n');
            logFile.flush();
        }
    };
    QObject::connect(&backend, &BackendDouble::logLine, &app, log);

    // A listen failure exits with 1, kept apart from the argument errors, which exit with 2.
    if (!backend.listen(static_cast<quint16>(port))) {
        std::fprintf(stderr, "korvalent-backend: cannot listen on 127.0.0.1:%u\n", port);
        return 1;
    }

    // The fixed demo credentials go to the terminal only; the log file keeps
    // request lines and e-mail codes, never a password or passcode.
    out << "Ready accounts (e-mail / password / passcode / user name):" << Qt::endl;
    for (const BackendDouble::ReadyAccount &account : BackendDouble::readyAccounts()) {
        out << QStringLiteral("  %1 / %2 / %3 / %4")
                   .arg(account.email, account.password,
                        account.passcode.isEmpty() ? QStringLiteral("(none)") : account.passcode,
                        account.userName.isEmpty() ? QStringLiteral("(none)") : account.userName)
            << Qt::endl;
    }
    out << "closed@example.com is being closed; signing in offers its recovery." << Qt::endl;
    out << "Sign-up and reset codes are logged as: EMAIL CODE <email> <code>" << Qt::endl;
    // Blocks until the application quits; its return value becomes the exit status.
    return QCoreApplication::exec();
}
