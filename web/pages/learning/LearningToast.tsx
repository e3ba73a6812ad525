// The floating notice of the knowledge base and the memory center: one line, whatever the platform
// put into it, never wider than the window.
import { cutText } from '../../lib/cutText';
import { labelText } from './learningFormat';

export function LearningToast({ family, text }: { family: 'kn' | 'mc'; text: string }) {
  if (!text) return null;
  return (
    <div
      className={`${family}-toast glass glass-float cut`}
      style={{ maxWidth: '90vw' }}
      role="status"
      title={cutText(text)}
    >
      {labelText(text)}
    </div>
  );
}
