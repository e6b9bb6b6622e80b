/*
 * Runs the language server on two threads that share an Inbox. A detached thread reads framed
 * messages from standard input and queues them; the calling thread takes everything queued at
 * once. Consecutive message bodies reach the server in one Receive call, and a malformed or
 * oversized message is reported after the bodies before it. Each batch ends with Settle. If the
 * editor does not watch files itself, a FolderWatch queues DiskChanged items into the same Inbox,
 * and the loop ends on exit or at the end of input.
 */
#include "server_loop.h"

#include <cerrno>
#include <condition_variable>
#include <deque>
#include <iostream>
#include <memory>
#include <mutex>
#include <string_view>
#include <thread>
#include <variant>

#include <unistd.h>

#include "folder_watch.h"
#include "language_server.h"
#include "message_transport.h"

namespace {

// What comes to the server's thread: messages read, in order, and news of
// the disk. Shared with the reading thread, which may outlive the server's
// loop (blocked in a read when the editor says exit).
struct Inbox {
    struct Message {
        MessageReader::Result read;
    };
    struct DiskChanged {};
    std::mutex mutex;
    std::condition_variable arrived;
    std::deque<std::variant<Message, DiskChanged>> items;
    bool inputEnded = false;

    void Put(std::variant<Message, DiskChanged> item)
    {
        {
            const std::lock_guard lock(mutex);
            items.push_back(std::move(item));
        }
        // The notify comes after the lock is released, so the woken thread can take the mutex at
        // once.
        arrived.notify_one();
    }
};

void WriteAll(int descriptor, std::string_view bytes)
{
    size_t written = 0;
    while (written < bytes.size()) {
        // write may take only part of the bytes; the loop goes on from where it stopped and
        // retries after an interrupt.
        const ssize_t got = write(descriptor, bytes.data() + written, bytes.size() - written);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return; // the editor is gone; its exit ends the server
        }
        written += size_t(got);
    }
}

// A message with its header, the body not copied: an answer can be large.
void WriteMessage(int descriptor, const std::string &body)
{
    WriteAll(descriptor, "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n");
    WriteAll(descriptor, body);
}

} // namespace

int RunLanguageServer(PictureDecoder &pictures)
{
    // A shared pointer, because the detached reader thread and the watch callback keep the inbox
    // alive after this function returns.
    const auto inbox = std::make_shared<Inbox>();
    std::thread([inbox] {
        MessageReader reader([](char *buffer, size_t size) -> size_t {
            for (;;) {
                // A read interrupted by a signal is retried; any other error reaches the reader as
                // 0, which it takes as the end of input.
                const ssize_t got = read(STDIN_FILENO, buffer, size);
                if (got >= 0)
                    return size_t(got);
                if (errno != EINTR)
                    return 0;
            }
        });
        for (;;) {
            MessageReader::Result read = reader.Next();
            const bool end = read.kind == MessageReader::Result::Kind::End;
            // The End result is queued too, so the loop learns that the input ended; the thread
            // then stops.
            inbox->Put(Inbox::Message{std::move(read)});
            if (end)
                return;
        }
    }).detach();

    LanguageServer server(
        [](const std::string &body) { WriteMessage(STDOUT_FILENO, body); },
        [](const std::string &line) { std::cerr << "kettrow: " << line << std::endl; }, pictures);
    std::unique_ptr<FolderWatch> watch;
    for (;;) {
        std::deque<std::variant<Inbox::Message, Inbox::DiskChanged>> batch;
        {
            std::unique_lock lock(inbox->mutex);
            // Waits for at least one item and swaps out the whole queue, so the reader thread can
            // keep queuing while the batch is handled.
            inbox->arrived.wait(lock, [&] { return !inbox->items.empty(); });
            batch.swap(inbox->items);
        }
        std::vector<std::string> bodies;
        bool ended = false;
        const auto flush = [&] {
            if (!bodies.empty())
                server.Receive(bodies);
            bodies.clear();
        };
        for (auto &item : batch) {
            // A disk change is passed on at once, before any bodies still gathered in this batch.
            if (std::holds_alternative<Inbox::DiskChanged>(item)) {
                server.DiskChanged();
                continue;
            }
            MessageReader::Result &read = std::get<Inbox::Message>(item).read;
            switch (read.kind) {
            case MessageReader::Result::Kind::Message:
                bodies.push_back(std::move(read.body));
                break;
            case MessageReader::Result::Kind::Malformed:
                // The bodies gathered so far go first, so the error report follows the messages
                // that arrived before it.
                flush();
                server.Unreadable(-32700, read.why);
                break;
            case MessageReader::Result::Kind::TooLarge:
                flush();
                // Reported under a different code from the malformed case, with the reader's own
                // explanation.
                server.Unreadable(-32600, read.why);
                break;
            case MessageReader::Result::Kind::End:
                ended = true;
                break;
            }
        }
        flush();
        // Checked only after the whole batch, so bodies that followed an exit in the same batch
        // were still received.
        if (server.Exited())
            return server.ExitStatus();
        if (ended)
            return server.ExitStatus();
        // Settle runs once per batch, after every message in it has been received.
        server.Settle();
        if (!server.ClientWatches()) {
            // The watch is made the first time the editor is found not to watch files, and kept
            // from then on; its callback queues a DiskChanged item just as the reader thread
            // queues messages.
            if (!watch)
                watch =
                    std::make_unique<FolderWatch>([inbox] { inbox->Put(Inbox::DiskChanged{}); });
            // A change between reading a folder and watching it would go
            // unseen: a folder newly watched is looked at once more.
            if (watch->Watch(server.WatchedFolders()) > 0) {
                server.DiskChanged();
                server.Settle();
            }
        }
    }
}
