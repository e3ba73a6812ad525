// A result line of an action: the danger colour when it begins with the action's failure word,
// else the success colour. Nothing when there is no message.
export function MessageLine({ text, failureWord }: { text: string; failureWord: string }) {
  if (!text) return null;
  const color = text.startsWith(failureWord) ? 'var(--danger)' : 'var(--success)';
  return <div style={{ color, fontSize: 13, marginTop: 8 }}>{text}</div>;
}
