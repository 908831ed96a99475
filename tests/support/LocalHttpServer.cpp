/*
 * Runs a small HTTP server for tests on a background thread. The constructor opens the listening
 * socket, learns its port and only then starts the thread, which answers one connection at a time
 * and closes it. The destructor raises a flag that the thread checks between connections.
 */
#include "support/LocalHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <random>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

LocalHttpServer::LocalHttpServer(std::string path, std::string contentType, std::string body, Delivery delivery)
    : path_(std::move(path)), contentType_(std::move(contentType)), body_(std::move(body)), delivery_(delivery)
{
    // The port stays zero in the bind call, which asks the system for a free one; getsockname then
    // writes the chosen port back into the same structure.
    listener_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (listener_ < 0 || bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0
        || listen(listener_, 8) != 0 || getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        throw std::runtime_error("cannot listen on 127.0.0.1");
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] { Serve(); });
}

LocalHttpServer::~LocalHttpServer()
{
    // The join must come before the close, as the thread still polls and accepts on the listener
    // until it has seen the flag.
    stopping_ = true;
    thread_.join();
    close(listener_);
}

std::string LocalHttpServer::Url() const { return "http://127.0.0.1:" + std::to_string(port_) + path_; }

void LocalHttpServer::Serve()
{
    while (!stopping_) {
        pollfd waiting{listener_, POLLIN, 0};
        // The 100 ms limit lets an idle server notice the flag; a timeout or an error just goes
        // round again.
        if (poll(&waiting, 1, 100) <= 0)
            continue;
        const int connection = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection >= 0) {
            Answer(connection);
            close(connection);
        }
    }
}

void LocalHttpServer::Answer(int connection)
{
    std::string request;
    char buffer[4096];
    // A request may arrive in pieces, so reading goes on until the blank line that ends the
    // headers. Silence for five seconds, a closed connection or 1 MiB without that line ends it.
    while (request.find("\r\n\r\n") == std::string::npos && request.size() < (1u << 20)) {
        pollfd readable{connection, POLLIN, 0};
        if (poll(&readable, 1, 5000) <= 0)
            return;
        const ssize_t count = recv(connection, buffer, sizeof buffer, 0);
        if (count <= 0)
            return;
        request.append(buffer, static_cast<std::size_t>(count));
    }
    const std::string requestLine = request.substr(0, request.find("\r\n"));
    const bool head = requestLine.rfind("HEAD ", 0) == 0;
    // The delimiters demand the full path: "/a" matches "GET /a HTTP/1.1" and "GET /a?x=1
    // HTTP/1.1", but not "/ab".
    const bool found = requestLine.find(" " + path_ + " ") != std::string::npos
                       || requestLine.find(" " + path_ + "?") != std::string::npos;
    std::string response;
    if (found)
        response = "HTTP/1.1 200 OK\r\nContent-Type: " + contentType_
                   + "\r\nContent-Length: " + std::to_string(body_.size()) + "\r\nConnection: close\r\n\r\n";
    else
        response = "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
    // With HalfThenClose a body of 1000 bytes is still announced as 1000, but 500 are sent.
    if (found && !head)
        response += delivery_ == Delivery::Whole ? body_ : body_.substr(0, body_.size() / 2);
    std::size_t sent = 0;
    while (sent < response.size()) {
        // send may take only part of the data, hence the loop. MSG_NOSIGNAL turns a client that
        // hung up into an error return instead of a SIGPIPE.
        const ssize_t count = send(connection, response.data() + sent, response.size() - sent, MSG_NOSIGNAL);
        if (count <= 0)
            return;
        sent += static_cast<std::size_t>(count);
    }
}

std::string SomeBytes(std::size_t size)
{
    std::mt19937 generator(42);
    std::string bytes(size, '\0');
    for (char& byte : bytes)
        byte = static_cast<char>(generator() & 0xFF);
    return bytes;
}
