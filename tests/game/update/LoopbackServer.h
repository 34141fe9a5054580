// A cpp-httplib server on 127.0.0.1 with an ephemeral port, serving the bodies a test sets (or
// answering through a handler of the test's own) and counting the requests per path. Anything
// not set answers 404. Handlers that stream without end watch Stopping().
#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>

#include <httplib.h>

class LoopbackServer {
public:
    LoopbackServer() {
        server_.Get(R"(/.*)", [this](const httplib::Request& request, httplib::Response& response) {
            std::unique_lock lock(mutex_);
            ++hits_[request.path];
            if (auto handler = handlers_.find(request.path); handler != handlers_.end()) {
                // A handler may take its time (a held answer) without holding up the others.
                const Handler call = handler->second;
                lock.unlock();
                call(request, response);
                return;
            }
            auto body = bodies_.find(request.path);
            if (body == bodies_.end()) {
                response.status = 404;
                return;
            }
            response.set_content(body->second, "application/octet-stream");
        });
        // One request per connection: a kept-alive connection would hold stop() for seconds.
        server_.set_keep_alive_max_count(1);
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        // The socket listens from bind on; waiting for the accept loop only keeps stop() simple.
        while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~LoopbackServer() {
        stopping_ = true;
        server_.stop();
        thread_.join();
    }

    void Serve(const std::string& path, std::string body) {
        std::lock_guard lock(mutex_);
        bodies_[path] = std::move(body);
    }
    using Handler = std::function<void(const httplib::Request&, httplib::Response&)>;
    void Handle(const std::string& path, Handler handler) {
        std::lock_guard lock(mutex_);
        if (handler)
            handlers_[path] = std::move(handler);
        else
            handlers_.erase(path);
    }
    bool Stopping() const { return stopping_; }
    int Hits(const std::string& path) {
        std::lock_guard lock(mutex_);
        return hits_[path];
    }
    int TotalHits() {
        std::lock_guard lock(mutex_);
        int total = 0;
        for (const auto& [path, hits] : hits_) total += hits;
        return total;
    }
    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }

private:
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
    std::mutex mutex_;
    std::map<std::string, std::string> bodies_;
    std::map<std::string, int> hits_;
    std::map<std::string, Handler> handlers_;
    std::atomic<bool> stopping_{false};
};
