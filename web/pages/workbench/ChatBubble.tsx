import { Icons } from '../../frame/Icons';
import { cutText } from '../../lib/cutText';
import { textOf } from '../../lib/readers';
import type { ChatMessage } from '../../state/types';

/**
 * One chat line: the consultant's on the left behind its avatar, the user's on the right. A stored
 * line may come from an older client, so its text and time are read before they are drawn.
 */
export function ChatBubble({ message }: { message: ChatMessage }) {
  const role = message.role === 'user' ? 'user' : 'ai';
  return (
    <div className={`chat-bubble ${role}`} data-testid="chat-bubble">
      {role === 'ai' && (
        <span className="bubble-avatar">
          <Icons.Bot size={16} />
        </span>
      )}
      <div className="bubble-body">
        <div className="bubble-text wrap-any">{cutText(textOf(message.text))}</div>
        <span className="bubble-time">{textOf(message.time)}</span>
      </div>
    </div>
  );
}

/** The consultant's bubble while a turn is under way. */
export function TypingBubble() {
  return (
    <div className="chat-bubble ai" data-testid="typing">
      <span className="bubble-avatar">
        <Icons.Bot size={16} />
      </span>
      <div className="bubble-body">
        <div className="bubble-text">
          <span className="wb-typing" aria-label="对方正在输入">
            <span />
            <span />
            <span />
          </span>
        </div>
      </div>
    </div>
  );
}
