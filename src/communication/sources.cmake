target_sources(kemr406t PRIVATE
)
