// A question box with its primary button: Enter or the button asks; a question of blanks, or one
// already under way, does not. The button shows a spinner while busy. The box holds its own text, so
// that typing draws the box and its button alone; the text is kept in `texts`, where a box drawn
// anew finds it again.
import type { ReactNode } from 'react';
import { useTypedText, type TypedTexts } from './typedTexts';

const QUESTION = 'question';

interface Props {
  className: string;
  texts: TypedTexts;
  placeholder: string;
  busy: boolean;
  /** Asks the question as typed. */
  onAsk: (question: string) => void;
  /** What the idle button shows. */
  children: ReactNode;
  buttonLabel?: string;
}

export function QuestionRow({ className, texts, placeholder, busy, onAsk, children, buttonLabel }: Props) {
  const [question, setQuestion] = useTypedText(texts, QUESTION);
  const ready = question.trim() !== '' && !busy;
  const ask = () => onAsk(question);
  return (
    <div className={className}>
      <input
        className="input"
        value={question}
        placeholder={placeholder}
        onChange={(event) => setQuestion(event.target.value)}
        onKeyDown={(event) => {
          if (event.key === 'Enter' && ready) ask();
        }}
      />
      <button
        type="button"
        className="btn btn-primary"
        aria-label={buttonLabel}
        disabled={!ready}
        onClick={ask}
      >
        {busy ? <span className="spinner" /> : children}
      </button>
    </div>
  );
}
