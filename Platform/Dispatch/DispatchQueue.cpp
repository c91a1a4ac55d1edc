#include "Platform/Dispatch/DispatchQueue.hpp"

#include <algorithm>
#include <array>
#include <chrono>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

#include <sched.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "Platform/Dispatch/RunLoop.hpp"
#include "Platform/Dispatch/Spin.hpp"
#include "Platform/Foundation/SystemLog.hpp"

namespace platform {
namespace {

thread_local DispatchQueue* currentQueue = nullptr;

// The shared workers behind every non-main queue, one per core the process may run on. Jobs of
// higher priority are taken first. A worker that runs out of jobs sleeps, except one: it spins
// for a short while first, since hand-offs between queues come in quick succession and waking a
// sleeping thread costs far more than a short spin. One spinner at most, so that idle workers
// leave the cores to the network thread and the main thread; none on a single core. Sleepers
// are woken one at a time: the woken worker wakes the next if jobs remain, so a burst of jobs
// costs its poster (often the network thread, which every transfer waits on) one wake-up.
class WorkerPool {
public:
    static WorkerPool& shared() {
        static WorkerPool* pool = new WorkerPool();  // never destroyed: workers may outlive main()
        return *pool;
    }

    void submit(QueuePriority priority, Task job) {
        outstanding_.fetch_add(1);
        bool wake;
        {
            std::lock_guard lock(mutex_);
            jobs_[static_cast<size_t>(priority)].push_back(std::move(job));
            queued_.fetch_add(1, std::memory_order_release);
            // The spinner picks the job up by itself (it stops spinning under the lock, so seen
            // here it is bound to look at the queue again), and so does a worker already woken.
            wake = !spinning_ && claimWakeLocked();
        }
        if (wake) wake_.notify_one();
    }

    long outstanding() const { return outstanding_.load(); }

    void waitForChange(long seen, int milliseconds) {
        std::unique_lock lock(idleMutex_);
        idleWaiters_.fetch_add(1);
        idle_.wait_for(lock, std::chrono::milliseconds(milliseconds), [&] { return outstanding_.load() != seen; });
        idleWaiters_.fetch_sub(1);
    }

    static unsigned workerCount() { return std::max(2u, usableCores()); }

    // The cores this process may run on (an affinity mask can leave fewer than the machine has).
    static unsigned usableCores() {
        cpu_set_t set;
        CPU_ZERO(&set);
        if (::sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0) return unsigned(CPU_COUNT(&set));
        return std::max(1u, std::thread::hardware_concurrency());
    }

    int spinning() {
        std::lock_guard lock(mutex_);
        return spinning_ ? 1 : 0;
    }

private:
    static constexpr auto kSpinTime = std::chrono::microseconds(50);

    WorkerPool() {
        for (unsigned i = 0; i < workerCount(); ++i) std::thread([this] { work(); }).detach();
    }

    void work() {
        for (;;) {
            Task job = take();
            job();
            job = nullptr;  // release captures before the pool counts the job as finished
            outstanding_.fetch_sub(1);
            // Both sequentially consistent: a waiter that counted itself in after this check
            // sees the new count before it sleeps.
            if (idleWaiters_.load() > 0) {
                std::lock_guard lock(idleMutex_);
                idle_.notify_all();
            }
        }
    }

    Task take() {
        std::unique_lock lock(mutex_);
        bool spun = false;
        for (;;) {
            if (auto job = popLocked()) return job;
            if (!spinning_ && !spun && spinAllowed_) {
                spinning_ = true;
                lock.unlock();
                spinUntil([this] { return queued_.load(std::memory_order_acquire) > 0; }, kSpinTime);
                lockAfterSpin(lock);
                spinning_ = false;
                spun = true;
                continue;  // a job queued while spinning is seen here
            }
            ++sleepers_;
            wake_.wait(lock, [&] { return woken_; });
            --sleepers_;
            woken_ = false;
            spun = false;
        }
    }

    // Under mutex_: the next job by priority, or none. Wakes a sleeper if jobs remain and no one
    // is spinning to take them.
    Task popLocked() {
        for (auto& list : jobs_) {
            if (list.empty()) continue;
            Task job = std::move(list.front());
            list.pop_front();
            long left = queued_.fetch_sub(1, std::memory_order_relaxed) - 1;
            if (left > 0 && !spinning_ && claimWakeLocked()) wake_.notify_one();
            return job;
        }
        return nullptr;
    }

    // Under mutex_: whether the caller is to wake a sleeper (none while one is being woken).
    bool claimWakeLocked() {
        if (woken_ || sleepers_ == 0) return false;
        woken_ = true;
        return true;
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::array<std::deque<Task>, 4> jobs_;  // under mutex_
    // On one core a spinner only keeps the thread that would queue the next job off the core.
    const bool spinAllowed_ = usableCores() > 1;
    bool spinning_ = false;                 // under mutex_
    bool woken_ = false;                    // under mutex_: a sleeper is being woken
    int sleepers_ = 0;                      // under mutex_
    std::atomic<long> queued_{0};           // written under mutex_, read by the spinner without it
    std::atomic<long> outstanding_{0};
    std::atomic<int> idleWaiters_{0};
    std::mutex idleMutex_;
    std::condition_variable idle_;
};

class MainQueue final : public DispatchQueue {
public:
    MainQueue() : DispatchQueue("main") {}
    void async(Task task) override { RunLoop::main().post(std::move(task)); }
    bool isSerial() const override { return true; }
};

class GlobalQueue final : public DispatchQueue {
public:
    GlobalQueue(QueuePriority priority, std::string label) : DispatchQueue(std::move(label)), priority_(priority) {}
    void async(Task task) override {
        WorkerPool::shared().submit(priority_, [self = shared_from_this(), task = std::move(task)] {
            detail::runTask(task, self.get());
        });
    }
    bool isSerial() const override { return false; }

private:
    QueuePriority priority_;
};

class SerialQueue final : public DispatchQueue {
public:
    explicit SerialQueue(std::string label) : DispatchQueue(std::move(label)) {}

    void async(Task task) override {
        bool schedule = false;
        {
            std::lock_guard lock(mutex_);
            tasks_.push_back(std::move(task));
            if (!draining_) schedule = draining_ = true;
        }
        if (schedule) scheduleDrain();
    }
    bool isSerial() const override { return true; }

private:
    // Tasks run one at a time; after a batch the drain yields its worker so that one busy
    // queue cannot starve the others.
    static constexpr int kBatch = 64;

    void scheduleDrain() {
        WorkerPool::shared().submit(QueuePriority::Default,
                                    [self = std::static_pointer_cast<SerialQueue>(shared_from_this())] { self->drain(); });
    }

    void drain() {
        for (int ran = 0; ran < kBatch; ++ran) {
            Task task;
            {
                std::lock_guard lock(mutex_);
                if (tasks_.empty()) {
                    draining_ = false;
                    return;
                }
                task = std::move(tasks_.front());
                tasks_.pop_front();
            }
            detail::runTask(task, this);
        }
        scheduleDrain();
    }

    std::mutex mutex_;
    std::deque<Task> tasks_;
    bool draining_ = false;
};

}  // namespace

namespace detail {

void runTask(const Task& task, DispatchQueue* queue) {
    DispatchQueue* previous = currentQueue;
    currentQueue = queue;
    try {
        task();
    } catch (const std::exception& error) {
        logFormat(LogLevel::Error, "Task on queue '{}' threw and was dropped: {}", queue ? queue->label() : "", error.what());
    } catch (...) {
        logFormat(LogLevel::Error, "Task on queue '{}' threw and was dropped", queue ? queue->label() : "");
    }
    currentQueue = previous;
}

long outstandingPoolJobs() { return WorkerPool::shared().outstanding(); }
void waitForPoolChange(long seen, int milliseconds) { WorkerPool::shared().waitForChange(seen, milliseconds); }
unsigned poolWorkerCount() { return WorkerPool::workerCount(); }
int spinningPoolWorkers() { return WorkerPool::shared().spinning(); }

}  // namespace detail

bool isMainThread() { return static_cast<pid_t>(::syscall(SYS_gettid)) == ::getpid(); }

DispatchQueuePtr DispatchQueue::main() {
    // Never destroyed, like the run loop and the pool: workers may post to it while the process exits.
    static const auto* queue = new DispatchQueuePtr(std::make_shared<MainQueue>());
    return *queue;
}

DispatchQueuePtr DispatchQueue::global(QueuePriority priority) {
    // Never destroyed: a job still running at exit may queue its next step here.
    static const auto* queues = new std::array<DispatchQueuePtr, 4>{
        std::make_shared<GlobalQueue>(QueuePriority::High, "global.high-priority"),
        std::make_shared<GlobalQueue>(QueuePriority::Default, "global.default-priority"),
        std::make_shared<GlobalQueue>(QueuePriority::Low, "global.low-priority"),
        std::make_shared<GlobalQueue>(QueuePriority::Background, "global.background-priority"),
    };
    return (*queues)[static_cast<size_t>(priority)];
}

DispatchQueuePtr DispatchQueue::makeSerial(std::string label) { return std::make_shared<SerialQueue>(std::move(label)); }

DispatchQueuePtr DispatchQueue::current() {
    if (currentQueue) return currentQueue->shared_from_this();
    return isMainThread() ? main() : global();
}

bool DispatchQueue::isMain() const { return this == main().get(); }

void DispatchQueue::after(double seconds, Task task) {
    if (isMain()) {
        RunLoop::main().schedule(seconds, std::move(task));
        return;
    }
    RunLoop::main().schedule(seconds, [self = shared_from_this(), task = std::move(task)]() mutable {
        self->async(std::move(task));
    });
}

}  // namespace platform
