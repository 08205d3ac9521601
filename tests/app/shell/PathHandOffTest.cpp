// A second copy hands its path to the running copy over the local socket; the
// running copy answers and opens it when it is ready for it.
#include "app/shell/CommandLinePath.h"
#include "app/shell/SingleInstanceGuard.h"

#include <QCoreApplication>
#include <QDialog>
#include <QLocalSocket>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <future>
#include <string>
#include <vector>

namespace mosak {
namespace {

using namespace std::chrono_literals;

// Runs work on another thread, as another copy would, while this thread's
// event loop lets the running copy answer.
template <typename T> T WhileServing(std::function<T()> work)
{
    // The async policy forces a real thread. A deferred task would not start until get is called,
    // and the loop below would never see it ready.
    std::future<T> result = std::async(std::launch::async, std::move(work));
    // Waiting here without processing events would block both sides: the running copy lives on
    // this thread and can answer only while its events are handled.
    while (result.wait_for(0ms) != std::future_status::ready)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return result.get();
}

// Two guards share one folder, as two copies of the program would. The first takes the lock and
// listens, so the second must fail to acquire it and is left with handing over its path.
class PathHandOff : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.isValid());
        Running = std::make_unique<SingleInstanceGuard>(m_folder.path());
        ASSERT_TRUE(Running->TryAcquire());
        ASSERT_TRUE(Running->Listen());
        Second = std::make_unique<SingleInstanceGuard>(m_folder.path());
        ASSERT_FALSE(Second->TryAcquire());
    }

    void Receive()
    {
        // Kept out of SetUp so that a test can hand over paths before a receiver exists.
        Running->SetReceiver([this](const std::string& path) { Received.push_back(path); });
    }

    bool HandOff(const std::string& path)
    {
        // Capturing by reference is sound because WhileServing does not return until the work has
        // finished.
        return WhileServing<bool>([&] { return Second->HandOff(path, 10000); });
    }

    std::unique_ptr<SingleInstanceGuard> Running;
    std::unique_ptr<SingleInstanceGuard> Second;
    std::vector<std::string> Received;

private:
    QTemporaryDir m_folder;
};

TEST_F(PathHandOff, PathReachesTheReceiverByteForByte)
{
    Receive();
    // Neither \xe9 followed by a space nor \xff is valid UTF-8, so a conversion to text and back
    // would change the path. The quotes and the line break must also pass unaltered.
    const std::string path = "/roms/caf\xe9 \"x\"\n\xff.gb";
    EXPECT_TRUE(HandOff(path));
    // The sender's success means only that it was answered. The receiver may be called later, so
    // the test keeps processing events until the path arrives.
    QTRY_COMPARE(Received.size(), size_t(1));
    EXPECT_EQ(Received.front(), path);
}

TEST_F(PathHandOff, PathsBeforeTheWindowIsReadyWaitForItInOrder)
{
    EXPECT_TRUE(HandOff("/roms/one.gb"));
    EXPECT_TRUE(HandOff("/roms/two.gb"));
    // Gives the running copy time to deliver by mistake, so that the empty list below means
    // something.
    QTest::qWait(50);
    EXPECT_TRUE(Received.empty());
    Receive();
    QTRY_COMPARE(Received.size(), size_t(2));
    EXPECT_EQ(Received, (std::vector<std::string> { "/roms/one.gb", "/roms/two.gb" }));
}

TEST_F(PathHandOff, SecondCopyWithoutAPathIsAnsweredAndOpensNothing)
{
    Receive();
    EXPECT_TRUE(HandOff(""));
    QTest::qWait(50);
    EXPECT_TRUE(Received.empty());
}

TEST_F(PathHandOff, PathWaitsWhileAModalDialogRuns)
{
    Receive();
    QDialog dialog;
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    EXPECT_TRUE(HandOff("/roms/later.gb"));
    // The sender has already been answered, so it need not wait for the dialog; the path itself
    // stays queued until the dialog is gone.
    QTest::qWait(500);
    EXPECT_TRUE(Received.empty());
    dialog.hide();
    QTRY_COMPARE(Received.size(), size_t(1));
    EXPECT_EQ(Received.front(), "/roms/later.gb");
}

TEST_F(PathHandOff, MessagesThatAreNotAHandOffGetNoAnswer)
{
    Receive();
    // Writes the length as four bytes with the highest first: 4 becomes 0, 0, 0, 4 and 1 << 24
    // becomes 1, 0, 0, 0.
    const auto length = [](quint32 n) {
        const char bytes[4] = { char(n >> 24), char(n >> 16), char(n >> 8), char(n) };
        return QByteArray(bytes, 4);
    };
    struct Case {
        const char* what;
        QByteArray bytes;
    };
    // The cases go wrong in the greeting, the length and the path in turn. The last one passes its
    // size of 3 explicitly, because a byte array made from the bare literal would end at the zero
    // byte.
    const Case cases[] = {
        { "another hello", "Mosak2002 shut" + length(4) + "/a.b" },
        { "too long", QByteArray(SingleInstanceGuard::kHandOffHello) + length(1 << 24) },
        { "zero byte in the path",
            QByteArray(SingleInstanceGuard::kHandOffHello) + length(3) + QByteArray("a\0b", 3) },
    };
    const QString socketPath = Running->SocketPath();
    for (const Case& c : cases) {
        const QByteArray answer = WhileServing<QByteArray>([&] {
            QLocalSocket socket;
            socket.connectToServer(socketPath);
            if (!socket.waitForConnected(5000))
                return QByteArray("not connected");
            socket.write(c.bytes);
            socket.waitForBytesWritten(5000);
            // The running copy hangs up at once; an answer would come first.
            if (socket.state() != QLocalSocket::UnconnectedState)
                socket.waitForDisconnected(5000);
            return socket.readAll();
        });
        // A failed connection returns a text instead of nothing, so it cannot pass for a refused
        // message.
        EXPECT_EQ(answer, QByteArray()) << c.what;
    }
    // The running copy still serves the next copy.
    EXPECT_TRUE(HandOff("/roms/after.gb"));
    QTRY_COMPARE(Received.size(), size_t(1));
    EXPECT_EQ(Received.front(), "/roms/after.gb");
}

TEST(PathHandOffWithoutServer, NobodyAnsweringIsReported)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const SingleInstanceGuard guard(folder.path());
    // No guard listens in this folder, so the call must report failure within its short wait of
    // 200 ms.
    EXPECT_FALSE(guard.HandOff("/roms/a.gb", 200));
}

TEST(CommandLinePath, MadeAbsoluteKeepingTheBytes)
{
    struct Case {
        const char* path;
        const char* folder;
        const char* absolute;
    };
    // Leading ./ parts and surplus slashes are dropped: .//./sub/a.gb is cut to sub/a.gb and
    // joined to /home/ann/ without doubling the slash. Without a folder a relative path cannot be
    // made absolute, and the result is empty.
    const Case cases[] = {
        { "/roms/a.gb", "/home/ann", "/roms/a.gb" },
        { "a.gb", "/home/ann", "/home/ann/a.gb" },
        { "a.gb", "/", "/a.gb" },
        { "./a.gb", "/home/ann", "/home/ann/a.gb" },
        { ".//./sub/a.gb", "/home/ann/", "/home/ann/sub/a.gb" },
        // The parent of where a link leads is not the link folder's parent.
        { "../a.gb", "/home/ann/link", "/home/ann/link/../a.gb" },
        { "caf\xe9.gb", "/home/\xff", "/home/\xff/caf\xe9.gb" },
        { "a.gb", "", "" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(AbsolutePath(c.path, c.folder), c.absolute) << c.path << " in " << c.folder;
}

} // namespace
} // namespace mosak
