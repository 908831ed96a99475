// Serves one file over HTTP on 127.0.0.1, on a port the system picks, from a thread of its own.
#pragma once

#include <atomic>
#include <string>
#include <thread>

class LocalHttpServer {
public:
    enum class Delivery {
        Whole,
        // Announces the whole body, sends its first half, then closes the connection.
        HalfThenClose,
    };

    // `path` is the request path as sent, e.g. "/sample%20clip.mp4"; a query after it is ignored.
    LocalHttpServer(std::string path, std::string contentType, std::string body, Delivery delivery = Delivery::Whole);
    ~LocalHttpServer();
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    std::string Url() const;

private:
    void Serve();
    void Answer(int connection);

    std::string path_, contentType_, body_;
    Delivery delivery_;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    std::thread thread_;
};

// A body to serve: `size` bytes that look like nothing in particular, the same in every run.
std::string SomeBytes(std::size_t size);
