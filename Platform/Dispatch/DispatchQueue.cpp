#include "Platform/Dispatch/DispatchQueue.hpp"

#include <array>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

#include <sys/syscall.h>
#include <unistd.h>

#include "Platform/Dispatch/RunLoop.hpp"
#include "Platform/Foundation/SystemLog.hpp"

namespace platform {
namespace {

thread_local DispatchQueue* currentQueue = nullptr;

// The shared workers behind every non-main queue. Jobs of higher priority are taken first.
class WorkerPool {
public:
    static WorkerPool& shared() {
        static WorkerPool* pool = new WorkerPool();  // never destroyed: workers may outlive main()
        return *pool;
    }

    void submit(QueuePriority priority, Task job) {
        outstanding_.fetch_add(1);
        {
            std::lock_guard lock(mutex_);
            jobs_[static_cast<size_t>(priority)].push_back(std::move(job));
            queued_.fetch_add(1, std::memory_order_release);
        }
        // Spinning workers pick the job up by themselves; wake a sleeper only if there is one.
        if (spinners_.load() == 0 && sleepers_.load() > 0) wake_.notify_one();
    }

    long outstanding() const { return outstanding_.load(); }

    void waitForChange(long seen, int milliseconds) {
        std::unique_lock lock(idleMutex_);
        idle_.wait_for(lock, std::chrono::milliseconds(milliseconds), [&] { return outstanding_.load() != seen; });
    }

private:
    WorkerPool() {
        unsigned count = std::max(4u, std::thread::hardware_concurrency() * 2);
        for (unsigned i = 0; i < count; ++i) std::thread([this] { work(); }).detach();
    }

    void work() {
        for (;;) {
            Task job = take();
            job();
            job = nullptr;  // release captures before the pool counts the job as finished
            {
                std::lock_guard lock(idleMutex_);
                outstanding_.fetch_sub(1);
            }
            idle_.notify_all();
        }
    }

    // Takes the next job, spinning a little before sleeping: hand-offs between queues are
    // frequent and short, and waking a sleeping thread costs far more than the spin.
    Task take() {
        ++spinners_;
        for (int spin = 0;; ++spin) {
            if (queued_.load(std::memory_order_acquire) > 0 || spin >= kSpins) {
                std::unique_lock lock(mutex_);
                if (spin >= kSpins && !hasJob()) {
                    ++sleepers_;
                    --spinners_;
                    wake_.wait(lock, [&] { return hasJob(); });
                    ++spinners_;
                    --sleepers_;
                }
                if (hasJob()) {
                    for (auto& list : jobs_) {
                        if (!list.empty()) {
                            Task job = std::move(list.front());
                            list.pop_front();
                            queued_.fetch_sub(1, std::memory_order_relaxed);
                            --spinners_;
                            // Others may be queued behind it with every spinner now busy.
                            if (queued_.load() > 0 && spinners_.load() == 0 && sleepers_.load() > 0) wake_.notify_one();
                            return job;
                        }
                    }
                }
                spin = 0;
                continue;
            }
            __builtin_ia32_pause();
        }
    }

    bool hasJob() const {
        for (const auto& list : jobs_)
            if (!list.empty()) return true;
        return false;
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::array<std::deque<Task>, 4> jobs_;
    static constexpr int kSpins = 4000;
    std::atomic<long> queued_{0};
    std::atomic<int> sleepers_{0};
    std::atomic<int> spinners_{0};
    std::atomic<long> outstanding_{0};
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

}  // namespace detail

bool isMainThread() { return static_cast<pid_t>(::syscall(SYS_gettid)) == ::getpid(); }

DispatchQueuePtr DispatchQueue::main() {
    static DispatchQueuePtr queue = std::make_shared<MainQueue>();
    return queue;
}

DispatchQueuePtr DispatchQueue::global(QueuePriority priority) {
    static const std::array<DispatchQueuePtr, 4> queues = {
        std::make_shared<GlobalQueue>(QueuePriority::High, "global.high-priority"),
        std::make_shared<GlobalQueue>(QueuePriority::Default, "global.default-priority"),
        std::make_shared<GlobalQueue>(QueuePriority::Low, "global.low-priority"),
        std::make_shared<GlobalQueue>(QueuePriority::Background, "global.background-priority"),
    };
    return queues[static_cast<size_t>(priority)];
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
