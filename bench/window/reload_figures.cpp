#include "reload_figures.h"

#include <chrono>
#include <fstream>
#include <sstream>

#include <QCoreApplication>
#include <QEvent>
#include <QScrollArea>
#include <QTimer>

#include "edit_loop.h"
#include "main_window.h"
#include "mod_watch.h"
#include "window_parts.h"

long StatusKilobytes(const std::string &field)
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind(field + ':', 0) == 0)
            return std::stol(line.substr(field.size() + 1));
    return 0;
}

namespace {

// When the view in front was first painted after a reload ended: its paint
// is handed on from here, and timed when it is done, before anything that
// waited for it (the tab behind) runs.
class RepaintAfterReload : public QObject {
public:
    using Clock = std::chrono::steady_clock;

    explicit RepaintAfterReload(EditLoop &loop, QWidget *viewport) : viewport(viewport)
    {
        connect(&loop, &EditLoop::reloaded, this, [this] { reloaded = true; });
        viewport->installEventFilter(this);
    }
    ~RepaintAfterReload() override { viewport->removeEventFilter(this); }

    void reset() { reloaded = painting = painted = false; }
    bool done() const { return painted; }
    Clock::time_point paintedAt() const { return at; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Paint || !reloaded || painting || painted)
            return false;
        painting = true;
        QCoreApplication::sendEvent(watched, event);
        at = Clock::now();
        painted = true;
        return true;
    }

private:
    QWidget *viewport;
    bool reloaded = false;
    bool painting = false;
    bool painted = false;
    Clock::time_point at;
};

// Handles events as they come until `done`, for `limit` at most.
template <typename Done> bool HandleEventsUntil(Done done, std::chrono::milliseconds limit)
{
    QTimer timeout;
    timeout.setSingleShot(true);
    timeout.start(limit);
    while (!done() && timeout.isActive())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    return done();
}

} // namespace

ReloadFigures MeasureReloads(TForm1 &form, int reloads)
{
    using Clock = std::chrono::steady_clock;
    ReloadFigures figures;
    EditLoop &loop = *WindowParts(form).editLoop;
    loop.startWatching();
    std::string items;
    {
        std::ifstream file("sys/items.inf", std::ios::binary);
        items.assign(std::istreambuf_iterator<char>(file), {});
    }
    RepaintAfterReload repaint(loop, WindowParts(form).ScrollBox1->viewport());
    for (int i = 0; i < reloads; ++i) {
        repaint.reset();
        const Clock::time_point start = Clock::now();
        // The save: the same bytes written again, in place.
        std::ofstream(std::string("sys/items.inf"), std::ios::binary | std::ios::trunc) << items;
        // The paint is flushed before the events after it are handled.
        if (!HandleEventsUntil([&] { return repaint.done(); }, std::chrono::seconds(5)))
            break;
        figures.milliseconds.push_back(
            std::chrono::duration<double, std::milli>(repaint.paintedAt() - start).count());
        // The tab behind is built after the repaint, and the old rows go:
        // the next save finds the window idle.
        HandleEventsUntil([] { return false; }, std::chrono::milliseconds(200));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (i == 0)
            figures.residentAfterFirstKb = StatusKilobytes("VmRSS");
    }
    figures.residentAfterLastKb = StatusKilobytes("VmRSS");
    return figures;
}

std::string ReloadLines(const ReloadFigures &figures)
{
    std::ostringstream lines;
    lines << "reload";
    for (double ms : figures.milliseconds)
        lines << ' ' << ms;
    lines << "\nreloadrss " << figures.residentAfterFirstKb << ' ' << figures.residentAfterLastKb
          << '\n';
    return lines.str();
}

bool ReadReloadLine(const std::string &text, ReloadFigures &figures)
{
    std::istringstream line(text);
    std::string key;
    line >> key;
    if (key == "reload") {
        for (double ms; line >> ms;)
            figures.milliseconds.push_back(ms);
        return true;
    }
    if (key == "reloadrss") {
        line >> figures.residentAfterFirstKb >> figures.residentAfterLastKb;
        return true;
    }
    return false;
}
