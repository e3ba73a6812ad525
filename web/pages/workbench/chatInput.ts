// How a voice transcript joins what is already typed.

/** Empty input: the transcript; else the input, a blank unless it ends with "。" or a blank, the transcript. */
export function appendTranscript(input: string, transcript: string): string {
  if (!input) return transcript;
  return /[。\s]$/.test(input) ? input + transcript : `${input} ${transcript}`;
}
