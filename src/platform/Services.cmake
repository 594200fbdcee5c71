# The services of the platform layer: key-value store (SQLite), HTTP client (libcurl),
# audio engine with its recording backend, device services.
find_package(SQLite3 REQUIRED)
find_package(CURL REQUIRED)

target_sources(shogi_platform PRIVATE
    AudioEngine.cpp
    Device.cpp
    HttpClient.cpp
    KeyValueStore.cpp
    RecordingAudioBackend.cpp
)
target_link_libraries(shogi_platform PUBLIC SQLite::SQLite3 CURL::libcurl)
