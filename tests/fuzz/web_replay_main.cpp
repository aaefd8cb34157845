// Runs the web request fuzz target over a fixed, seeded set of inputs: the
// requests a page and a script send, the bounds' edges, each cut short and
// with bytes flipped, and plain noise, so the ordinary (and sanitizer) test
// runs cover it without libFuzzer.
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

// What follows a selector byte: bit 0 a WebSocket, bit 1 the PIN's server.
std::vector<std::string> Requests() {
    const std::string host = "Host: 127.0.0.1\r\n";
    const std::string chunked = "Transfer-Encoding: chunked\r\n";
    return {
        "GET / HTTP/1.1\r\n" + host + "\r\n",
        "GET /tally HTTP/1.1\r\n" + host + "\r\nGET /api/state HTTP/1.1\r\n" + host + "\r\n",
        "POST /api/cut HTTP/1.1\r\n" + host + "Content-Length: 0\r\n\r\n",
        "POST /api/volume/2/40 HTTP/1.1\r\n" + host + "Cookie: vaz_session=00\r\n\r\n",
        "POST /api/login HTTP/1.1\r\n" + host + "Content-Length: 4\r\n\r\n4711",
        "POST /api/login HTTP/1.1\r\n" + host + "Content-Length: 4\r\n\r\n0000",
        "GET /tally HTTP/1.1\r\n" + host + chunked + "\r\n1;a=b\r\nx\r\n0\r\n\r\n",
        "GET /tally HTTP/1.1\r\n" + host + chunked + "\r\n1;" + std::string(300, 'e') + "\r\n",
        "POST /api/cut HTTP/1.1\r\n" + host + chunked + "\r\n" + std::string(2000, '0'),
        "GET /tally HTTP/1.1\r\nX: " + std::string(9000, 'a') + "\r\n\r\n",
        "POST /api/cut HTTP/1.1\r\n" + host + "Content-Length: 257\r\n\r\n" + std::string(257, 'x'),
        "HELLO THERE\r\n\r\n",
        // WebSocket frames, masked as a page's are: "pgm/2", a ping, a close.
        std::string("\x81\x85\x01\x02\x03\x04", 6) + "qer+3",
        std::string("\x89\x80\x01\x02\x03\x04", 6),
        std::string("\x88\x82\x01\x02\x03\x04\x02\xea", 8),
        std::string("\x81\xfe\x01\x01\x01\x02\x03\x04", 8) + std::string(257, 'p'),
    };
}

}  // namespace

int main() {
    std::mt19937 random(6284);
    std::uniform_int_distribution<int> byte(0, 255);
    std::size_t replayed = 0;
    const auto replay = [&replayed](const std::vector<std::uint8_t>& input) {
        LLVMFuzzerTestOneInput(input.data(), input.size());
        ++replayed;
    };
    for (const std::string& request : Requests()) {
        for (std::uint8_t selector = 0; selector < 4; ++selector) {
            std::vector<std::uint8_t> input{selector};
            input.insert(input.end(), request.begin(), request.end());
            replay(input);
            for (const std::size_t cut : {std::size_t{1}, input.size() / 2, input.size() - 1}) {
                replay({input.begin(), input.begin() + static_cast<std::ptrdiff_t>(cut)});
            }
            for (int flips = 0; flips < 3; ++flips) {
                std::vector<std::uint8_t> flipped = input;
                flipped[1 + random() % (flipped.size() - 1)] =
                    static_cast<std::uint8_t>(byte(random));
                replay(flipped);
            }
        }
    }
    std::uniform_int_distribution<std::size_t> length(1, 600);
    for (int i = 0; i < 200; ++i) {
        std::vector<std::uint8_t> noise(length(random));
        for (auto& b : noise) b = static_cast<std::uint8_t>(byte(random));
        replay(noise);
    }
    std::printf("replayed %zu inputs\n", replayed);
    return 0;
}
