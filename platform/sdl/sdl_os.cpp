// The SDL backend is being written.
