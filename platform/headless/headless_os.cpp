// The headless backend is being written.
