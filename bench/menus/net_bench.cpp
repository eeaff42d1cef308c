// Costs of the network link: the bytes of a typical "act" message, one frame's
// poll of a quiet link, and a message's round trip over the loopback.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <vector>

#include "menus/net.h"
#include "menus/net_wire.h"

using Json = nlohmann::ordered_json;

namespace {

// The json type is the ordered one, so the keys keep this order and each call gives the same
// message to encode or decode.
Json act_message() {
  return Json{{"t", "act"},
              {"n", 42},
              {"a", {{"kind", "play"}, {"hi", 5}, {"keep", {0, 1, 6}}}},
              {"sig", "9e107d9d372bb6826bd81d3542a419d6"},
              {"gid", 3}};
}

void BM_EncodeAct(benchmark::State& state) {
  Json msg = act_message();
  std::vector<std::uint8_t> out;
  // Room for 256 bytes is taken before timing, and clear() keeps it, so a message that fits never
  // makes the loop grow the buffer.
  out.reserve(256);
  for (auto _ : state) {
    out.clear();
    NetWire::append_message(out, msg);
    benchmark::DoNotOptimize(out.data());
  }
  // The buffer still holds the last encoded message here, so its size is that of one message, not
  // a sum over the loop.
  state.counters["bytes"] = double(out.size());
}
BENCHMARK(BM_EncodeAct);

void BM_DecodeAct(benchmark::State& state) {
  std::vector<std::uint8_t> frame;
  NetWire::append_message(frame, act_message());
  // The payload is a view into frame past its header, so frame must stay alive and unchanged while
  // the loop decodes.
  std::span<const std::uint8_t> payload = std::span(frame).subspan(NetWire::HEADER);
  Json out;
  for (auto _ : state) {
    bool ok = NetWire::decode(payload, out);
    benchmark::DoNotOptimize(ok);
  }
}
BENCHMARK(BM_DecodeAct);

// A host and a client joined over 127.0.0.1.
struct Linked {
  Net host;
  Net client;
  bool ok = false;
  Linked() {
    // Port 0 lets the system pick a free port, which the client then reads from the host; the host
    // must therefore open first.
    if (!host.host(0) || !client.join("127.0.0.1", host.local_port())) return;
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    // Both ends are polled in turn on this one thread, for two seconds at most.
    while (std::chrono::steady_clock::now() < until && !(host.connected && client.connected)) {
      host.poll();
      client.poll();
    }
    ok = host.connected && client.connected;
  }
};

void BM_PollQuietLink(benchmark::State& state) {
  Linked link;
  // SkipWithError does not leave the function, hence the return.
  if (!link.ok) {
    state.SkipWithError("no loopback link");
    return;
  }
  for (auto _ : state) link.client.poll();
}
BENCHMARK(BM_PollQuietLink);

void BM_PollClosed(benchmark::State& state) {
  Net net;
  for (auto _ : state) net.poll();
}
BENCHMARK(BM_PollClosed);

// Client sends "act", the host answers it back; polled as tightly as possible.
void BM_LoopbackRoundTrip(benchmark::State& state) {
  Linked link;
  if (!link.ok) {
    state.SkipWithError("no loopback link");
    return;
  }
  Json msg = act_message();
  int at_client = 0;
  link.host.message = [&](const Json& m) { link.host.send(m); };
  link.client.message = [&](const Json&) { ++at_client; };
  for (auto _ : state) {
    // Noted before sending, so the wait ends at the first answer counted after it. A lost link
    // ends the wait too and is reported after the loop.
    int before = at_client;
    link.client.send(msg);
    while (at_client == before && link.client.connected) {
      link.host.poll();
      link.client.poll();
    }
  }
  if (!link.client.connected) state.SkipWithError("link lost");
}
BENCHMARK(BM_LoopbackRoundTrip)->Unit(benchmark::kMicrosecond);

}  // namespace
