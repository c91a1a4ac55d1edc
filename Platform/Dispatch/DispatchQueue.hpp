#pragma once
// Dispatch queues: serial queues, the main queue (drained by the main RunLoop on the main thread)
// and global concurrent queues by priority, all running on one shared worker pool of one worker
// per core. Serial queues are cheap (a list and a flag). All operations are safe from any thread.
// A task that throws is logged and dropped; it never takes the process down.

#include <functional>
#include <memory>
#include <string>

namespace platform {

class DispatchQueue;
using DispatchQueuePtr = std::shared_ptr<DispatchQueue>;
using Task = std::function<void()>;

enum class QueuePriority { High, Default, Low, Background };

class DispatchQueue : public std::enable_shared_from_this<DispatchQueue> {
public:
    virtual ~DispatchQueue() = default;

    static DispatchQueuePtr main();
    static DispatchQueuePtr global(QueuePriority priority = QueuePriority::Default);
    static DispatchQueuePtr makeSerial(std::string label = {});

    // The queue whose task is running on this thread; outside any task, the main queue on the
    // main thread and the global default queue elsewhere.
    static DispatchQueuePtr current();

    virtual void async(Task task) = 0;
    // Runs the task on this queue after `seconds` of the main run loop's clock.
    void after(double seconds, Task task);

    const std::string& label() const { return label_; }
    virtual bool isSerial() const = 0;
    bool isMain() const;

protected:
    explicit DispatchQueue(std::string label) : label_(std::move(label)) {}

private:
    std::string label_;
};

bool isMainThread();

namespace detail {
// Runs a task as `queue`'s: sets the current queue for its duration and logs what it throws.
void runTask(const Task& task, DispatchQueue* queue);
// Jobs submitted to the worker pool and not yet finished (the run loop's idleness test).
long outstandingPoolJobs();
void waitForPoolChange(long seen, int milliseconds);
// The pool's shape, for tests: its worker count, and how many workers spin for work right now.
unsigned poolWorkerCount();
int spinningPoolWorkers();
}  // namespace detail

}  // namespace platform
