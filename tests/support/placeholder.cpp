// Replaced by the test helpers.
