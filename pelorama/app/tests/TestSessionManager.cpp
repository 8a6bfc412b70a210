/*
 * Runs a test session manager on libSM and libICE. The constructor initialises libSM with
 * newClient as the hook for each client and this as the data every callback gets, then listens for
 * ICE connections and keeps a socket notifier for each local listen socket only. When such a
 * socket turns readable, accept takes the connection and attaches a notifier that feeds its
 * messages to IceProcessMessages, which in turn runs the SessionManagerCallbacks; these record the
 * registered client and the answers to saves on the manager. close is the single path that tears a
 * connection down, and its open flag makes it act once per connection.
 */
#include "TestSessionManager.h"

#include <QSocketNotifier>
#include <X11/ICE/ICElib.h>
#include <X11/SM/SMlib.h>
#include <cstdlib>

// The listen object belongs to the array freed in the destructor, not to this struct; only the
// notifier is owned here.
struct TestSessionManager::Listener
{
    IceListenObj object;
    std::unique_ptr<QSocketNotifier> notifier;
};

struct TestSessionManager::Connection
{
    IceConn connection;
    std::unique_ptr<QSocketNotifier> notifier;
    // Set to false by close; the entry stays in the vector so a second close of the same IceConn
    // finds it and does nothing.
    bool open = true;
};

// libSM's callbacks, which reach the manager through their manager data.
struct SessionManagerCallbacks
{
    // data is the manager pointer given to SmsInitialize, passed on by newClient to every
    // callback.
    static TestSessionManager& managerOf(SmPointer data) { return *static_cast<TestSessionManager*>(data); }

    static Status registerClient(SmsConn connection, SmPointer data, char* previousId)
    {
        // libSM hands previousId over to this callback to free; it is not used, so every
        // registration gets a newly generated id.
        std::free(previousId);
        char* id = SmsGenerateClientID(connection);
        // When no id could be generated, a fixed id is sent in its place; free on the null id
        // below does nothing.
        const Status status = SmsRegisterClientReply(connection, id ? id : const_cast<char*>("1Test"));
        std::free(id);
        // Only one client is held: a later registration replaces the earlier one here.
        managerOf(data).m_client = connection;
        // What a session manager asks of every new client once it has registered.
        SmsSaveYourself(connection, SmSaveLocal, False, SmInteractStyleNone, False);
        return status;
    }
    // Interaction is granted at once, whatever the client asks for.
    static void interactRequest(SmsConn connection, SmPointer, int) { SmsInteract(connection); }
    static void interactDone(SmsConn, SmPointer, Bool) {}
    static void saveYourselfRequest(SmsConn, SmPointer, int, Bool, int, Bool, Bool) {}
    // The second phase of a save is allowed straight away.
    static void saveYourselfPhase2Request(SmsConn connection, SmPointer)
    {
        SmsSaveYourselfPhase2(connection);
    }
    static void saveYourselfDone(SmsConn, SmPointer data, Bool success)
    {
        // This counts every answer, including the one to the save sent at registration, so a
        // client that answers that first save has one done already.
        ++managerOf(data).m_savesDone;
        managerOf(data).m_lastSaveSucceeded = success;
    }
    static void closeConnection(SmsConn connection, SmPointer data, int count, char** reasons)
    {
        // The reasons are freed before close, which releases the connection they came on.
        SmFreeReasons(count, reasons);
        managerOf(data).close(SmsGetIceConnection(connection));
    }
    // Properties are discarded; each one and the array holding them are freed as handed over.
    static void setProperties(SmsConn, SmPointer, int count, SmProp** properties)
    {
        for (int i = 0; i < count; ++i)
            SmFreeProperty(properties[i]);
        std::free(properties);
    }
    static void deleteProperties(SmsConn, SmPointer, int count, char** names)
    {
        for (int i = 0; i < count; ++i)
            std::free(names[i]);
        std::free(names);
    }
    // The client always gets an empty list of properties.
    static void getProperties(SmsConn connection, SmPointer) { SmsReturnProperties(connection, 0, nullptr); }

    // Every callback is enabled in the mask, each with the manager as its data; returning 1
    // accepts the client and a null failure reason is reported.
    static Status newClient(SmsConn, SmPointer data, unsigned long* mask, SmsCallbacks* callbacks,
                            char** failureReason)
    {
        *failureReason = nullptr;
        *mask = SmsRegisterClientProcMask | SmsInteractRequestProcMask | SmsInteractDoneProcMask |
                SmsSaveYourselfRequestProcMask | SmsSaveYourselfP2RequestProcMask |
                SmsSaveYourselfDoneProcMask | SmsCloseConnectionProcMask | SmsSetPropertiesProcMask |
                SmsDeletePropertiesProcMask | SmsGetPropertiesProcMask;
        callbacks->register_client = {registerClient, data};
        callbacks->interact_request = {interactRequest, data};
        callbacks->interact_done = {interactDone, data};
        callbacks->save_yourself_request = {saveYourselfRequest, data};
        callbacks->save_yourself_phase2_request = {saveYourselfPhase2Request, data};
        callbacks->save_yourself_done = {saveYourselfDone, data};
        callbacks->close_connection = {closeConnection, data};
        callbacks->set_properties = {setProperties, data};
        callbacks->delete_properties = {deleteProperties, data};
        callbacks->get_properties = {getProperties, data};
        return 1;
    }

    // Any client on this machine may connect: the socket is the test's own.
    static Bool anyHost(char*) { return True; }
};

TestSessionManager::TestSessionManager()
{
    // Error text from libSM and libICE lands here but is not passed on; a failure only shows as an
    // empty address().
    char error[256] = {};
    if (!SmsInitialize("Pelorama tests", "1", SessionManagerCallbacks::newClient, this,
                       SessionManagerCallbacks::anyHost, sizeof error, error))
        return;
    int count = 0;
    IceListenObj* objects = nullptr;
    if (!IceListenForConnections(&count, &objects, sizeof error, error))
        return;
    // Kept so that the destructor can free every listen object, including the non-local ones that
    // get no Listener.
    m_listenCount = count;
    m_listenObjects = objects;
    for (int i = 0; i < count; ++i) {
        char* address = IceGetListenConnectionString(objects[i]);
        // The local socket only: nothing of the test listens on the network.
        if (address && QString::fromLocal8Bit(address).startsWith("local/")) {
            m_address = QString::fromLocal8Bit(address);
            IceSetHostBasedAuthProc(objects[i], SessionManagerCallbacks::anyHost);
            // The Listener lives behind a unique_ptr, so the reference captured below stays valid
            // while the vector grows.
            auto listener = std::make_unique<Listener>(Listener{objects[i], nullptr});
            listener->notifier = std::make_unique<QSocketNotifier>(IceGetListenConnectionNumber(objects[i]),
                                                                   QSocketNotifier::Read);
            Listener& added = *listener;
            // With this as the context, the connection is dropped if the manager is destroyed
            // before the notifier.
            connect(listener->notifier.get(), &QSocketNotifier::activated, this,
                    [this, &added] { accept(added); });
            m_listeners.push_back(std::move(listener));
        }
        // The connection string is freed for each listen object, whether or not it was local.
        std::free(address);
    }
}

TestSessionManager::~TestSessionManager()
{
    // Connections are closed while libICE's state still exists, before the listen objects go.
    for (const auto& connection : m_connections)
        close(connection->connection);
    // Destroying the listeners' notifiers before the sockets are freed keeps any of them from
    // firing on a freed socket.
    m_listeners.clear();
    // Their sockets go with them, so that the next manager of the process can listen again.
    if (m_listenObjects)
        IceFreeListenObjs(m_listenCount, static_cast<IceListenObj*>(m_listenObjects));
}

void TestSessionManager::accept(Listener& listener)
{
    IceAcceptStatus status = IceAcceptSuccess;
    IceConn accepted = IceAcceptConnection(listener.object, &status);
    // A failed accept leaves nothing recorded and no notifier watching.
    if (!accepted || status != IceAcceptSuccess)
        return;
    auto connection = std::make_unique<Connection>(Connection{accepted, nullptr});
    connection->notifier =
        std::make_unique<QSocketNotifier>(IceConnectionNumber(accepted), QSocketNotifier::Read);
    // The lambda holds the IceConn by value; close disables this notifier so it cannot run on a
    // connection that has been freed.
    connect(connection->notifier.get(), &QSocketNotifier::activated, this, [this, accepted] {
        switch (IceProcessMessages(accepted, nullptr, nullptr)) {
        case IceProcessMessagesSuccess:
            break;
        // A broken connection is closed here; libICE does not do so on its own in this case.
        case IceProcessMessagesIOError:
            close(accepted);
            break;
        case IceProcessMessagesConnectionClosed:
            // Closed and freed while its messages were processed (close).
            break;
        }
    });
    m_connections.push_back(std::move(connection));
}

void TestSessionManager::close(void* iceConnection)
{
    auto* connection = static_cast<IceConn>(iceConnection);
    // Connections are matched by their IceConn pointer; ones already closed are skipped, so
    // repeated calls are harmless.
    for (const auto& accepted : m_connections) {
        if (accepted->connection != connection || !accepted->open)
            continue;
        accepted->open = false;
        // Disabled before closing so no later activation feeds messages to the closed connection.
        accepted->notifier->setEnabled(false);
        // When the connection carries the registered client, its libSM state is released first and
        // hasClient() turns false.
        if (m_client && SmsGetIceConnection(static_cast<SmsConn>(m_client)) == connection) {
            SmsCleanUp(static_cast<SmsConn>(m_client));
            m_client = nullptr;
        }
        // Without shutdown negotiation, IceCloseConnection closes at once instead of asking the
        // peer first.
        IceSetShutdownNegotiation(connection, False);
        IceCloseConnection(connection);
    }
}

void TestSessionManager::askToSave(bool shutdown)
{
    if (m_client)
        SmsSaveYourself(static_cast<SmsConn>(m_client), SmSaveBoth, shutdown ? True : False,
                        SmInteractStyleNone, False);
}

void TestSessionManager::cancelShutdown()
{
    if (m_client)
        SmsShutdownCancelled(static_cast<SmsConn>(m_client));
}
