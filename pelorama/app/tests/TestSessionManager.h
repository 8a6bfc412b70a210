#pragma once

#include <QObject>
#include <QString>
#include <memory>
#include <vector>

class QSocketNotifier;

// A session manager that speaks the X session management protocol (XSMP, through libSM) to the programs
// started with its address in SESSION_MANAGER, as a desktop's does, for the tests that see what a program
// does when the session asks it to save before a logout. It serves one client, on a local socket only, on
// the event loop of the thread that made it.
class TestSessionManager : public QObject
{
    Q_OBJECT

public:
    TestSessionManager();
    ~TestSessionManager() override;

    // For SESSION_MANAGER; empty when no socket could be made.
    const QString& address() const { return m_address; }
    bool hasClient() const { return m_client != nullptr; }
    // How many of the client's answers to a save have come ("SaveYourselfDone"), and whether the last
    // one said the save went well.
    int savesDone() const { return m_savesDone; }
    bool lastSaveSucceeded() const { return m_lastSaveSucceeded; }

    // Asks the client to save, as before a logout when shutdown is true; nobody is there to interact.
    void askToSave(bool shutdown);
    // The logout the last request was for does not happen.
    void cancelShutdown();

private:
    struct Listener;
    struct Connection;

    void accept(Listener& listener);
    // Lets go of the client's session and closes its connection (an IceConn), once.
    void close(void* iceConnection);

    QString m_address;
    std::vector<std::unique_ptr<Listener>> m_listeners;
    std::vector<std::unique_ptr<Connection>> m_connections;
    // libSM's and libICE's handles, which their headers name: SmsConn, IceListenObj*.
    void* m_client = nullptr;
    void* m_listenObjects = nullptr;
    int m_listenCount = 0;
    int m_savesDone = 0;
    bool m_lastSaveSucceeded = false;

    friend struct SessionManagerCallbacks;
};
