import { Icons } from '../../frame/Icons';
import type { ChatMessage } from '../../state/types';

/** One chat line: the consultant's on the left behind its avatar, the user's on the right. */
export function ChatBubble({ message }: { message: ChatMessage }) {
  return (
    <div className={`chat-bubble ${message.role}`} data-testid="chat-bubble">
      {message.role === 'ai' && (
        <span className="bubble-avatar">
          <Icons.Bot size={16} />
        </span>
      )}
      <div className="bubble-body">
        <div className="bubble-text">{message.text}</div>
        <span className="bubble-time">{message.time}</span>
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
