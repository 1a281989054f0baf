#pragma once

/// "FinishScene": the result of a run and the way to the next one.
void registerFinishScene();
