// A question box with its primary button: Enter or the button asks; a question of blanks, or one
// already under way, does not. The button shows a spinner while busy.
import type { ReactNode } from 'react';

interface Props {
  className: string;
  question: string;
  onQuestion: (text: string) => void;
  placeholder: string;
  busy: boolean;
  onAsk: () => void;
  /** What the idle button shows. */
  children: ReactNode;
  buttonLabel?: string;
}

export function QuestionRow({
  className,
  question,
  onQuestion,
  placeholder,
  busy,
  onAsk,
  children,
  buttonLabel,
}: Props) {
  const ready = question.trim() !== '' && !busy;
  return (
    <div className={className}>
      <input
        className="input"
        value={question}
        placeholder={placeholder}
        onChange={(event) => onQuestion(event.target.value)}
        onKeyDown={(event) => {
          if (event.key === 'Enter' && ready) onAsk();
        }}
      />
      <button
        type="button"
        className="btn btn-primary"
        aria-label={buttonLabel}
        disabled={!ready}
        onClick={onAsk}
      >
        {busy ? <span className="spinner" /> : children}
      </button>
    </div>
  );
}
